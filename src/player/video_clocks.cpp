#include "player/video_clocks.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/time.h>
}

namespace zarvex {

namespace {

// Distances between pictures outside 0..kLongestDelay are taken as jumps, not as timing.
constexpr double kLongestDelay = 10.0;
constexpr double kLeastThreshold = 0.01;
// Beyond this the clocks are too far apart to correct.
constexpr double kLargestCorrection = 10.0;
// A picture due longer ago than this would be dropped as hopelessly late (see DecideDrop).
constexpr double kHopelesslyLate = 0.5;

}  // namespace

double SystemSeconds() {
    return av_gettime_relative() / 1'000'000.0;
}

double TVideoClocks::DisplayClock(bool paused, bool morePictures, double startSeconds, double now) const {
    std::lock_guard guard(lock_);
    if (!shown_) return startSeconds;
    if (paused) return shownPts_;
    // A late picture would otherwise take the clock back when it comes, and a long wait for one
    // would run the clock to the file's end.
    const double clock = now + shownDrift_;
    return morePictures && shownDuration_ > 0 ? std::min(clock, shownPts_ + shownDuration_) : clock;
}

double TVideoClocks::StampPicture(std::optional<double> pts, double duration) {
    std::lock_guard guard(lock_);
    if (pts) pictureClock_ = *pts;
    const double stamp = pictureClock_;
    pictureClock_ += duration;
    return stamp;
}

double TVideoClocks::PictureClock() const {
    std::lock_guard guard(lock_);
    return pictureClock_;
}

double TVideoClocks::TargetClock(double pts, std::optional<double> lead, double now) {
    std::lock_guard guard(lock_);
    // Counted from the restart, the first picture would already be late by the time it took to
    // decode, and a late display thins the pictures that follow.
    if (!hasLastFramePts_) frameTimer_ = std::max(frameTimer_, now);
    double delay = pts - lastFramePts_;
    if (!hasLastFramePts_ || delay <= 0 || delay >= kLongestDelay)
        delay = lastFrameDelay_;
    else
        lastFrameDelay_ = delay;
    lastFramePts_ = pts;
    hasLastFramePts_ = true;
    if (lead && std::fabs(*lead) < kLargestCorrection) {
        const double threshold = std::max(kLeastThreshold, delay);
        if (*lead <= -threshold)
            delay = 0;
        else if (*lead >= threshold)
            delay *= 2;
    }
    frameTimer_ += delay;
    // After a stall (a slow disk, a busy machine) every picture would come too late to be shown,
    // for the rest of the file: the timer starts again from now.
    if (frameTimer_ < now - kHopelesslyLate) frameTimer_ = now;
    return frameTimer_;
}

void TVideoClocks::Show(double pts, double duration, double now, std::int64_t bytePosition) {
    std::lock_guard guard(lock_);
    shownPts_ = pts;
    shownDuration_ = duration;
    shownDrift_ = pts - now;
    shownPosition_ = bytePosition;
    shown_ = true;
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
