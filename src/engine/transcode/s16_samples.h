#pragma once

// Decoded audio in the one form the audio path works on: interleaved signed 16-bit at the
// decoder's rate and channel count, with the task's volume applied. Each decoded frame is converted
// once per input stream and then handed to every audio output fed by that stream.
//
//   TS16Converter convert(state.Volume);          // one per input audio stream
//   TS16Samples samples = convert.Convert(*frame);
//   for (TAudioOutput& out : outputs) out.Push(samples, syncIpts, inputAtStart);

#include <cstdint>
#include <span>
#include <vector>

#include "engine/services/ff_ptr.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace zarvex {

struct TS16Samples {
    const std::int16_t* Data = nullptr;                // Samples * Channels values, channels interleaved
    int Samples = 0;                                   // per channel
    int Channels = 0;                                  // 0 when the decoder gave none (a broken stream)
    int SampleRate = 0;                                // 0 when the decoder gave none
    std::uint64_t LayoutMask = 0;                      // the decoder's channel mask; 0 when it has none
    AVSampleFormat SourceFormat = AV_SAMPLE_FMT_NONE;  // the decoder's own format
};

// Every sample s becomes (s * volume + 128) >> 8, clamped to the 16-bit range; 256 changes nothing.
void ApplyVolume(std::span<std::int16_t> samples, int volume);

class TS16Converter {
public:
    // volume: the task's "vol", 256 for unchanged.
    explicit TS16Converter(int volume);

    // The frame's samples as s16 with the volume applied; valid until the next call. A frame whose
    // format cannot be converted raises "Cannot convert %s sample format to %s sample format".
    TS16Samples Convert(const AVFrame& frame);

private:
    void PrepareConverter(AVSampleFormat format, int channels, int rate);

    int volume_;
    SwrContextPtr converter_;
    AVSampleFormat converterFormat_ = AV_SAMPLE_FMT_NONE;
    int converterChannels_ = 0;
    std::vector<std::int16_t> buffer_;  // grows, never shrinks
};

}  // namespace zarvex
