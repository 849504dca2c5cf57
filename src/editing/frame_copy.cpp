/*
 * Hands frames from a storing thread to a taking thread: Store copies a frame row by row into one
 * image, and TakeNewest swaps that image with the caller's. A single mutex guards both calls, and
 * fresh_ marks a stored frame not yet taken.
 */
#include "editing/frame_copy.h"

#include <cstring>
#include <utility>

namespace zarvex {

void TFrameCopy::Store(const TBgrImage& frame) {
    const std::lock_guard guard(lock_);
    stored_.Resize(frame.Width(), frame.Height());
    const std::size_t rowBytes = static_cast<std::size_t>(frame.Width()) * 3;
    for (int y = 0; y < frame.Height(); ++y)
        std::memcpy(stored_.Row(y), frame.Row(y), rowBytes);
    fresh_ = true;
}

bool TFrameCopy::TakeNewest(TBgrImage& shown) {
    const std::lock_guard guard(lock_);
    if (!fresh_) return false;
    // After the swap, stored_ holds the caller's previous image, which the next Store resizes and
    // overwrites.
    std::swap(stored_, shown);
    fresh_ = false;
    return true;
}

void TFrameCopy::Clear() {
    const std::lock_guard guard(lock_);
    stored_ = TBgrImage();
    fresh_ = false;
}

}  // namespace zarvex
