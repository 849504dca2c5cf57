#pragma once

// AUDIO STEP (simple form): decoded sound converted to the encoder's sample format, rate and
// channel layout and cut into the encoder's frame size. Volume, drift compensation ("async") and
// the exact time-stamp rules of the audio path are not done here yet.

#include <cstdint>

#include "engine/services/ff_ptr.h"

namespace zarvex {

class TAudioFeed {
public:
    // encoder: opened.
    explicit TAudioFeed(AVCodecContext* encoder);

    // Converts and queues the samples of a decoded frame. Raises FFmpegException "Can not resample
    // %d channels @ %d Hz to %d channels @ %d Hz" when no converter can be made.
    void Push(const AVFrame* decoded);
    // Puts the next frame's samples into frame (kept by the caller and reused; pts not set): a whole frame of
    // the encoder's frame size; at the end (final) also the rest, short when the encoder takes a short last
    // frame, padded with silence otherwise. False when nothing is ready.
    bool Pop(AVFrame* frame, bool final);
    // Samples queued.
    int Queued() const;

private:
    void Rebuild(const AVFrame* decoded);
    void Drain();

    AVCodecContext* encoder_;
    int frameSize_;  // samples per encoded frame
    SwrContextPtr resampler_;
    AVChannelLayout inputLayout_{};
    int inputFormat_ = -1;
    int inputRate_ = 0;
    AVAudioFifoPtr fifo_;
    AVFramePtr converted_;  // conversion output, grown on demand
};

}  // namespace zarvex
