#include "player/video_clocks.h"

extern "C" {
#include <libavutil/time.h>
}

namespace zarvex {

double SystemSeconds() {
    return av_gettime_relative() / 1'000'000.0;
}

double TVideoClocks::DisplayClock(bool paused, double startSeconds, double now) const {
    std::lock_guard guard(lock_);
    if (!shown_) return startSeconds;
    return paused ? shownPts_ : now + shownDrift_;
}

void TVideoClocks::Restart(double now) {
    std::lock_guard guard(lock_);
    frameTimer_ = now;
    hasLastFramePts_ = false;
    lastFramePts_ = 0;
    lastFrameDelay_ = 0;
    shownPosition_ = -1;
}

void TVideoClocks::Resume(double now, bool demuxerPaused) {
    std::lock_guard guard(lock_);
    // Before the first picture there is no pause to make up for.
    if (!shown_) return;
    frameTimer_ += now + shownDrift_ - shownPts_;
    if (demuxerPaused) shownPts_ = shownDrift_ + now;
    shownDrift_ = shownPts_ - now;
}

std::int64_t TVideoClocks::BytePosition() const {
    std::lock_guard guard(lock_);
    return shownPosition_;
}

}  // namespace zarvex
