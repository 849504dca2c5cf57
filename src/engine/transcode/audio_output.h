#pragma once

// One encoded audio output stream: takes the s16 samples of its source (s16_samples.h), keeps them
// in step with the input's clock ("async"), converts them through one resampler to the encoder's
// format, rate and layout, frames and encodes them (audio_framer.h) and hands out the packets.
//
//   TAudioOutput out(encoder, {.AudioSync = state.AudioSync, ...}, sink);  // after the encoder opened
//   per decoded frame:  out.Push(samples, (inputCurrentPts - startTime) / 1e6, input.AtStart);
//   end of its input:   out.Drain();
//
// Packets reach the sink in PacketTimeBase() with durations set; the writer rescales them to the
// stream's time base. All failures raise FFmpegException except a failed sample conversion without
// exit-on-error, which is logged and skips those samples.

#include <cstdint>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "engine/transcode/audio_framer.h"
#include "engine/transcode/packet_sink.h"
#include "engine/transcode/s16_samples.h"

namespace zarvex {

// The task's options the audio path follows.
struct TAudioOutputSettings {
    int AudioSync = 0;                 // "async": 0 follow the input's clock, 1 pad or drop, >1 also stretch
    double AudioDriftThreshold = 0.1;  // "adrift_threshold", seconds
    int Verbosity = 1;                 // "v"
    bool ExitOnError = false;          // "xerror"
    const void* Sender = nullptr;      // the task, as the logger's sender
    // -1: the first packet keeps the encoder's priming before the time line's zero (a negative time
    // stamp, for containers that tell decoders to skip it). 0 and more: the packets start at zero,
    // the priming plays as sound, and this many samples of silence (encoder rate) come between it
    // and the first sample.
    std::int64_t LeadIn = -1;
};

class TAudioOutput {
public:
    // encoder: opened, owned by the caller and outliving this object.
    TAudioOutput(AVCodecContext* encoder, TAudioOutputSettings settings, TPacketSink sink);

    // One converted frame of the source. syncIpts: the input stream's current time stamp minus the
    // start time, in seconds. inputAtStart: the input stream's at-start flag, cleared here once the
    // first samples were dropped or padded to meet the clock.
    void Push(const TS16Samples& samples, double syncIpts, bool& inputAtStart);

    // End of the source: flushes the resampler, the FIFO and the encoder. Later calls do nothing.
    void Drain();

    AVRational PacketTimeBase() const { return encoder_->time_base; }
    // Where the next encoded sample lies, in seconds: the output's clock for choosing the next input.
    double NextTime() const;
    // Bytes of all packets produced, for the final size report.
    std::int64_t AudioBytes() const { return framer_.EncodedBytes(); }

private:
    void PrepareConversion(const TS16Samples& samples);
    // Drops or pads samples (or tells the resampler to stretch) to meet the clock; false when all
    // samples were dropped.
    bool MeetClock(const std::int16_t*& data, int& samples, int channels, int rate, double syncIpts,
                   bool& inputAtStart);
    // "async" 0: the time stamp of the first held sample, from the input's clock.
    std::int64_t FollowClock(double syncIpts);
    // Before the first sample: the silence of LeadIn.
    void PushLeadIn(double syncIpts);
    // Samples already taken in but not yet encoded, at the encoder's rate.
    std::int64_t PendingSamples() const;
    void EnsureWorkBuffer(std::int64_t inputSamples, int inputRate);
    void ConvertAndEncode(const std::int16_t* data, int samples);

    AVCodecContext* encoder_;
    TAudioOutputSettings settings_;
    TAudioFramer framer_;
    SwrContextPtr converter_;  // resampler, or format converter; none when the encoder takes s16 as is
    bool prepared_ = false;
    int preparedRate_ = 0;
    int preparedChannels_ = 0;
    std::vector<std::int16_t> padding_;  // silence followed by the samples; grows, never shrinks
    std::vector<std::uint8_t> work_;     // converted samples; grows, never shrinks
    int workSamples_ = 0;                // what work_ holds per channel
    std::vector<std::uint8_t*> planes_;  // into work_, one per plane of the encoder's format
    std::int64_t leadIn_ = 0;            // silence still to come before the first sample
    bool drained_ = false;
};

}  // namespace zarvex
