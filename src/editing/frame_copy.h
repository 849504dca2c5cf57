#pragma once

#include <mutex>

#include "engine/services/bgr_image.h"

namespace zarvex {

// The crop window's copy of the last painted frame: the player's video thread stores each painted
// frame, the window's 100 ms timer takes the newest. Two images under one lock: a store never
// writes the image the timer is drawing from, and the timer never sees half a frame.
class TFrameCopy {
public:
    void Store(const TBgrImage& frame);
    // The newest frame when one came since the last call: swapped into shown, true. The image
    // shown stays the timer's own until its next call.
    bool TakeNewest(TBgrImage& shown);
    void Clear();

private:
    std::mutex lock_;
    TBgrImage stored_;
    bool fresh_ = false;
};

}  // namespace zarvex
