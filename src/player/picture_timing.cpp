#include "player/picture_timing.h"

#include <algorithm>

namespace zarvex {

namespace {

// A picture more than this late is dropped even when no other one waits.
constexpr double kHopelesslyLate = 0.5;

}  // namespace

TDropDecision DecideDrop(double now, double nextDue, int queued, bool seekFlushPending,
                         bool droppingAllowed) {
    TDropDecision decision;
    decision.Late = (droppingAllowed && now > nextDue) || seekFlushPending;
    decision.Drop = decision.Late && (queued == 2 || now > nextDue + kHopelesslyLate || seekFlushPending);
    return decision;
}

bool TPictureSkipper::Take() {
    counter_ += 1.0f;
    if (counter_ < factor_) return false;
    counter_ -= std::max(factor_, 1.0f);
    return true;
}

void TPictureSkipper::QueueFull() {
    factor_ = std::max(factor_ * 0.95f, 0.95f);
}

void TPictureSkipper::Reset() {
    factor_ = 1.0f;
    counter_ = 0.0f;
}

}  // namespace zarvex
