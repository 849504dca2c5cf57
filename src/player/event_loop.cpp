// The play thread's event loop, the refresh thread that paces it, the refresh that shows each
// picture when it is due, and the position update.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "player/picture_timing.h"
#include "player/playback_engine.h"

namespace zarvex {

namespace {

// Seconds the sound waits for the first picture at most.
constexpr double kLongestSoundHold = 1.0;

}  // namespace

void TPlaybackEngine::RunEventLoop() {
    for (;;) {
        const TEngineEvent event = events_.Wait();
        std::lock_guard guard(playLock_);
        switch (event.Kind) {
            case TEngineEventKind::Quit:
                Close();
                return;
            case TEngineEventKind::Refresh:
                Refresh();
                refreshPending_ = false;
                break;
            case TEngineEventKind::Resize:
                Resize(event.Size);
                break;
            case TEngineEventKind::Expose:
                Redraw();
                break;
            case TEngineEventKind::AllocatePicture:
                AllocatePicture();
                break;
            case TEngineEventKind::ReopenVideo:
                OpenSurface(true);
                Redraw();
                break;
        }
    }
}

void TPlaybackEngine::RefreshMain() {
    using namespace std::chrono_literals;
    while (!abort_) {
        // At most one refresh waits in the queue at a time.
        if (!refreshPending_.exchange(true)) events_.Push(TEngineEventKind::Refresh);
        std::this_thread::sleep_for(HasAudio() && displayMode_ == TDisplayMode::Waveform ? 20ms : 5ms);
    }
}

void TPlaybackEngine::Refresh() {
    if (!HasVideo()) {
        if (HasAudio() && displayMode_ == TDisplayMode::Waveform) ShowWaveform(paused_);
        UpdatePosition();
        return;
    }
    // Sound waiting for a picture that does not come (an undecodable stream, a seek to the end)
    // plays on after a while.
    if (soundHeld_ &&
        (SystemSeconds() - soundHeldSince_ > kLongestSoundHold || (videoDrained_ && pictures_.Size() == 0)))
        ReleaseSound();
    // Late pictures are dropped; the first one due is shown. After a drop the position waits for
    // the next refresh.
    bool dropped = false;
    for (;;) {
        const std::optional<TPictureTimes> first = pictures_.Times(0);
        if (!first) break;
        const double now = SystemSeconds();
        if (now < first->Due) return;
        videoClocks_.Show(first->Pts, first->Duration, now, first->BytePosition);
        const std::optional<TPictureTimes> second = pictures_.Times(1);
        const double nextDue = second ? std::max(second->Due, first->Due)
                                      : first->Due + videoClocks_.PictureClock() - first->Pts;
        const TDropDecision decision = DecideDrop(now, nextDue, second ? 2 : 1, seekFlushPending_, !capture_);
        if (decision.Late) pictures_.DisplayLate();
        if (decision.Drop) {
            pictures_.Pop();
            ++droppedPictures_;
            dropped = true;
            continue;
        }
        ExpireSubtitles(first->Pts);
        if (HasAudio()) NoteAvDifference(first->Pts - audio_->Clock());
        ShowPicture(pictures_.Front());
        pictures_.Pop();
        break;
    }
    if (!dropped) UpdatePosition();
}

void TPlaybackEngine::NoteAvDifference(double difference) {
    // Pictures shown around a seek meet a sound clock that has not moved yet.
    if (seeking_ || seekFlushPending_) return;
    const double size = std::fabs(difference);
    double largest = largestAvDifference_;
    while (size > largest && !largestAvDifference_.compare_exchange_weak(largest, size)) {
    }
}

TPlaybackStatistics TPlaybackEngine::Statistics() const {
    return {shownPictures_, droppedPictures_, skippedPictures_, largestAvDifference_};
}

void TPlaybackEngine::UpdatePosition() {
    if (imageSequence_) return;
    std::int64_t position = 0;
    if (HasVideo()) {
        position = std::llrint(DisplayClock() * 1'000'000) - startTime_;
    } else if (audio_) {
        position = std::llrint(audio_->Clock() * 1'000'000) - startTime_;
        // A sound track shorter than the file: once it is over, the file is at its end. So is a
        // file that has ended, also where a seek to its end left no sound to move the clock.
        if (audioDuration_ > 0 && position >= audioDuration_ && position < duration_) position = duration_;
        if (endReached_ && duration_ > 0) position = std::max(position, duration_);
    } else {
        return;
    }
    host_.PositionUpdate(position, duration_);
    if (capture_ || !endReached_) return;
    // With video the end is reported once, until the next picture (the play thread and the video
    // thread both get here); sound alone reports it at every refresh while the end holds.
    if (!HasVideo() || !endPosted_.exchange(true)) host_.ReportState(psEnd);
}

}  // namespace zarvex
