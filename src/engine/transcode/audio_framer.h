#pragma once

// The encoding end of an audio output: samples already in the encoder's format, rate and layout
// are held in a FIFO counted in samples and encoded in the frames the encoder takes.

#include <cstdint>

#include "engine/services/ff_ptr.h"
#include "engine/transcode/packet_sink.h"

namespace zarvex {

class TAudioFramer {
public:
    // encoder: opened, owned by the caller and outliving this object.
    TAudioFramer(AVCodecContext* encoder, TPacketSink sink);

    // Appends samples (one pointer per plane) and encodes: every full frame when the encoder has a
    // frame size above 1, otherwise everything as one frame. Raises "Audio encoding failed".
    void Push(const std::uint8_t* const* planes, int samples);

    // End of stream: the rest as a short last frame when the encoder allows one, else padded with
    // silence to a whole frame; then the encoder is flushed for its delayed packets.
    void Finish();

    int HeldSamples() const;
    // The time stamp of the first held sample, in samples at the encoder's rate.
    std::int64_t NextPts() const { return nextPts_; }
    void SetNextPts(std::int64_t pts) { nextPts_ = pts; }
    std::int64_t EncodedBytes() const { return encodedBytes_; }

private:
    // Encodes take samples of the FIFO as a frame of frameSamples, the rest silence.
    void EncodeHeld(int take, int frameSamples);
    AVFrame* WritableFrame(int samples);
    void Send(const AVFrame* frame);

    AVCodecContext* encoder_;
    TPacketSink sink_;
    AVAudioFifoPtr fifo_;
    AVFramePtr frame_;  // reused; its buffers are replaced only while the encoder still holds them
    int frameCapacity_ = 0;
    AVPacketPtr packet_;
    std::int64_t nextPts_ = 0;
    std::int64_t encodedBytes_ = 0;
};

}  // namespace zarvex
