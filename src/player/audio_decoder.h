#pragma once

#include <cstdint>
#include <vector>

#include "engine/services/ff_ptr.h"

namespace zarvex {

class TPacketQueue;

// One stretch of sound ready for the device: interleaved signed 16-bit samples at the device's
// rate and channel count.
struct TAudioChunk {
    const std::uint8_t* Data = nullptr;
    int Bytes = 0;
    // Where the chunk starts on the stream's time line, in seconds; negative when the decoder gave
    // no time stamp (the chunk then follows the previous one).
    double StartSeconds = -1.0;
};

// Decodes an audio stream's packets (send/receive) and converts what comes out to the device's
// format with libswresample: any sample format to signed 16-bit, any channel layout mixed down (or
// up) to the device's 1 or 2 channels, any rate to the device's rate. Runs on SDL's audio thread
// and never waits for a packet.
class TAudioDecoder {
public:
    // logSender: who the logged messages come from.
    TAudioDecoder(AVCodecContext& decoder, AVRational timeBase, int channels, int sampleRate,
                  const void* logSender);
    ~TAudioDecoder();
    TAudioDecoder(const TAudioDecoder&) = delete;
    TAudioDecoder& operator=(const TAudioDecoder&) = delete;

    // The next chunk; Bytes is 0 when none can be had now (paused, aborted, or no packet waiting).
    // A flush marker in the queue flushes the decoder. Undecodable packets and frames that cannot be
    // converted are logged and skipped.
    TAudioChunk Next(TPacketQueue& queue, bool paused);

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }

private:
    // Converted bytes of the frame in buffer_, or -1 after logging why not.
    int Convert(const AVFrame& frame);
    bool PrepareConverter(const AVFrame& frame);

    AVCodecContext& decoder_;
    AVRational timeBase_;
    int channels_;
    int sampleRate_;
    const void* logSender_;
    AVFramePtr frame_;
    SwrContextPtr converter_;
    // What the converter was made for.
    int fromFormat_ = AV_SAMPLE_FMT_NONE;
    int fromRate_ = 0;
    AVChannelLayout fromLayout_{};
    std::vector<std::uint8_t> buffer_;
};

}  // namespace zarvex
