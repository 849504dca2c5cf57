// The play thread's event loop, the refresh thread that paces it, and the position update.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "player/playback_engine.h"

namespace zarvex {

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
        }
    }
}

void TPlaybackEngine::RefreshMain() {
    using namespace std::chrono_literals;
    while (!abort_) {
        // At most one refresh waits in the queue at a time.
        if (!refreshPending_.exchange(true)) events_.Push({TEngineEventKind::Refresh});
        std::this_thread::sleep_for(HasAudio() && displayMode_ == TDisplayMode::Waveform ? 20ms : 5ms);
    }
}

void TPlaybackEngine::Refresh() {
    // With video the due picture is shown (and late ones dropped) before the position update;
    // without, the waveform is drawn.
    UpdatePosition();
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
    if (!capture_ && !endPosted_ && endReached_) {
        // With video the end is reported once, until the next picture; sound alone reports it at
        // every refresh while the end holds.
        if (HasVideo()) endPosted_ = true;
        host_.ReportState(psEnd);
    }
}

}  // namespace zarvex
