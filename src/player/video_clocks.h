#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace zarvex {

// Seconds on the monotonic system clock.
double SystemSeconds();

// The timing of the pictures, in seconds (stream time stamps, or system time for the frame timer
// and the due times). One lock guards it: the video thread stamps and times each picture, the play
// thread marks what it shows and reads the display clock for positions, and pause toggles on the
// main thread shift it.
//
// Two clocks are kept apart: the picture clock is where on the stream the next decoded picture is
// expected (it stamps pictures that come without a time stamp); the display clock is where the
// picture on screen is now.
class TVideoClocks {
public:
    // Where the picture on screen is: while paused its time stamp; else its stamp moved on by the
    // time since it was shown, but while more pictures are to come (morePictures) never past the
    // end of its duration (the next one may be late); before any picture was shown, the file's
    // start.
    double DisplayClock(bool paused, bool morePictures, double startSeconds, double now) const;

    // The stamp of a decoded picture: its own when it has one (which then sets the picture clock),
    // else the picture clock. The picture clock then moves on by the picture's duration.
    double StampPicture(std::optional<double> pts, double duration);
    double PictureClock() const;

    // The system time at which the picture stamped pts is due. The first picture after a restart is
    // due now, when it has been decoded. Every later one is due a delay after the one before: its
    // distance from the previous picture, or the previous delay when that distance is not between
    // 0 and 10 s. With a master clock, lead is the display clock minus the master clock: when it is
    // within 10 s and at least the threshold (the delay, at least 10 ms), a display that lags
    // shows the picture at once and one that leads waits twice the delay. The frame timer moves on
    // by the delay and is the due time; when that lies more than half a second in the past (the
    // pictures stalled), it starts again from now.
    double TargetClock(double pts, std::optional<double> lead, double now);

    // The picture stamped pts, lasting duration, is on screen from now on.
    void Show(double pts, double duration, double now, std::int64_t bytePosition);

    // The decoder was flushed (a seek): the frame timer starts again now, with no previous picture.
    void Restart(double now);

    // Playback resumes after a pause: the frame timer moves on by the time spent paused, and unless
    // the demuxer could not pause, the shown picture's time stamp moves on with the system clock.
    void Resume(double now, bool demuxerPaused);

    // Byte position of the picture on screen; -1 when none.
    std::int64_t BytePosition() const;

private:
    mutable std::mutex lock_;
    double pictureClock_ = 0;
    double frameTimer_ = 0;  // system time at which the newest queued picture is due
    bool hasLastFramePts_ = false;
    double lastFramePts_ = 0;
    double lastFrameDelay_ = 0;
    double shownPts_ = 0;    // time stamp of the picture on screen
    double shownDrift_ = 0;  // that stamp minus the system time it was shown at
    double shownDuration_ = 0;
    bool shown_ = false;  // a picture has been shown since the file opened
    std::int64_t shownPosition_ = -1;
};

}  // namespace zarvex
