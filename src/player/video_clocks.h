#pragma once

#include <cstdint>
#include <mutex>

namespace zarvex {

// Seconds on the monotonic system clock.
double SystemSeconds();

// The timing of the pictures, in seconds (stream time stamps, or system time for the frame timer).
// One lock guards it: the video thread times each picture, the play thread reads the display clock
// for positions, and pause toggles on the main thread shift it.
class TVideoClocks {
public:
    // Where the picture on screen is: while paused its time stamp; else its stamp moved on by the
    // time since it was shown; before any picture was shown, the file's start.
    double DisplayClock(bool paused, double startSeconds, double now) const;

    // The decoder was flushed (a seek): nothing shown, timing starts again now.
    void Restart(double now);

    // Playback resumes after a pause: the frame timer moves on by the time spent paused, and unless
    // the demuxer could not pause, the shown picture's time stamp moves on with the system clock.
    void Resume(double now, bool demuxerPaused);

    // Byte position of the picture on screen; -1 when none.
    std::int64_t BytePosition() const;

private:
    mutable std::mutex lock_;
    double frameTimer_ = 0;  // system time at which the newest queued picture is due
    bool hasLastFramePts_ = false;
    double lastFramePts_ = 0;
    double lastFrameDelay_ = 0;
    double shownPts_ = 0;    // time stamp of the picture on screen
    double shownDrift_ = 0;  // that stamp minus the system time it was shown at
    bool shown_ = false;     // a picture has been shown since the last restart
    std::int64_t shownPosition_ = -1;
};

}  // namespace zarvex
