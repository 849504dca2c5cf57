/*
 * Tracks the current position and thins the positions worth reporting to steps over kMinStep,
 * clamped to a known duration.
 */
#include "player/position_report.h"

#include <cstdlib>

namespace zarvex {

std::optional<std::int64_t> TPositionReport::Update(std::int64_t position, std::int64_t duration) {
    current_ = position;
    std::lock_guard guard(lock_);
    // A duration of 0 or less counts as unknown and never clamps.
    const bool atEnd = duration > 0 && position >= duration;
    if (atEnd) position = duration;
    // However close the last report was, the end itself is reported once.
    const bool worth = !lastReported_ || (atEnd ? *lastReported_ != duration
                                                : std::llabs(position - *lastReported_) > kMinStep);
    // Example: after 1'000'000, 1'008'000 is skipped and 1'012'000 reported.
    if (!worth) return std::nullopt;
    lastReported_ = position;
    return position;
}

void TPositionReport::Reset() {
    std::lock_guard guard(lock_);
    current_ = -1;
    lastReported_.reset();
}

}  // namespace zarvex
