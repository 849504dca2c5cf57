#include "player/playback_engine.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "probe/av_probe.h"

namespace zarvex {

namespace {

using namespace std::chrono_literals;

constexpr auto kToggleWait = 250ms;

// Sleeps in steps until done() holds, running the main thread's waiting calls meanwhile when pump.
template <typename Done>
void WaitUntil(Done done, std::chrono::milliseconds step, bool pump) {
    while (!done()) {
        if (pump) ProcessPendingMessages();
        std::this_thread::sleep_for(step);
    }
}

}  // namespace

TPlaybackEngine::TPlaybackEngine(IPlaybackHost& host, const TSoundSettings& sound, TDisplaySettings& display,
                                 TAVProbe& probe, std::timed_mutex& playLock, const void* logSender,
                                 TPlaybackSettings settings)
    : host_(host),
      sound_(sound),
      display_(display),
      probe_(probe),
      playLock_(playLock),
      logSender_(logSender),
      settings_(std::move(settings)) {
    if (settings_.StartPaused) {
        paused_ = true;
        startPausedCount_ = 1;
    }
}

TPlaybackEngine::~TPlaybackEngine() {
    Close();
    // Only now, with every thread gone: the owner's thread may still have been reading the probe.
    if (input_) probe_.CloseFile();
    input_.reset();
}

bool TPlaybackEngine::Open(bool pump) {
    try {
        demux_ = std::thread(&TPlaybackEngine::DemuxMain, this);
    } catch (const std::system_error&) {
        host_.ReportError("SDL_CreateThread() failed.", TErrorReport::LogAndStore);
        return false;
    }
    WaitUntil([this] { return openResult_ != 0; }, 10ms, pump);
    if (openResult_ == 1) {
        if (!HasVideo() && !settings_.DisableDisplay) {
            displayMode_ = TDisplayMode::Waveform;
            // The sound's samples are kept only where the waveform can be seen.
            if (settings_.Surface) samples_.Enable();
        }
        try {
            refresh_ = std::thread(&TPlaybackEngine::RefreshMain, this);
            return true;
        } catch (const std::system_error&) {
            host_.ReportError("SDL_CreateThread() failed.", TErrorReport::LogAndStore);
            Close();
            return false;
        }
    }
    WaitUntil([this] { return openResult_ == -2; }, 10ms, pump);
    demux_.join();
    return false;
}

bool TPlaybackEngine::IsOpen() const {
    return openResult_ == 1 && !closed_;
}

void TPlaybackEngine::PushQuit() {
    events_.Push(TEngineEventKind::Quit);
}

void TPlaybackEngine::PushReopenVideo() {
    events_.Push(TEngineEventKind::ReopenVideo);
}

void TPlaybackEngine::TSurfaceEvents::SurfaceResized(TSurfaceSize size) {
    events_.Push(TEngineEventKind::Resize, size);
}

void TPlaybackEngine::TSurfaceEvents::SurfaceExposed() {
    events_.Push(TEngineEventKind::Expose);
}

void TPlaybackEngine::Abort() {
    abort_ = true;
    audioQueue_.Abort();
    videoQueue_.Abort();
    subtitleQueue_.Abort();
    pictures_.Abort();
    subpictures_.Abort();
    PushQuit();
}

void TPlaybackEngine::Close() {
    if (closed_.exchange(true)) return;
    abort_ = true;
    // The demux thread closes the streams on its way out, the video and subtitle threads with them.
    if (demux_.joinable()) demux_.join();
    if (refresh_.joinable()) refresh_.join();
    pictures_.Release();
    subpictures_.Clear();
    // Nobody waits for a seek or a picture of a closed file.
    seekDone_.Set();
    frameShown_.Set();
    seeking_ = false;
}

void TPlaybackEngine::TogglePause(bool pump) {
    if (!WaitForSignalFor(seekDone_, kToggleWait, pump)) seekDone_.Set();
    if (!IsOpen()) return;
    if (paused_) {
        videoClocks_.Resume(SystemSeconds(), readPauseResult_ != AVERROR(ENOSYS));
        paused_ = false;
        return;
    }
    if (HasVideo() && !WaitForSignalFor(frameShown_, kToggleWait, pump)) frameShown_.Set();
    if (!IsOpen()) return;
    paused_ = true;
}

void TPlaybackEngine::RequestSeek(const TSeekTarget& seek, bool wait, bool pump) {
    {
        std::lock_guard guard(seekLock_);
        if (seekRequested_ || !IsOpen()) return;
        seeking_ = true;
        // While paused the video thread still decodes the picture at the new place.
        pausedAtSeek_ = paused_.load();
        seek_ = seek;
        seekDone_.Reset();
        seekRequested_ = true;
    }
    if (!wait) return;
    WaitForSignal(seekDone_, pump);
    if (HasVideo()) WaitForSignal(frameShown_, pump);
}

double TPlaybackEngine::MasterClock() const {
    return HasAudio() && audio_ ? audio_->Clock() : DisplayClock();
}

void TPlaybackEngine::CopyCurrentFrame(TBgrImage& image) {
    if (frameWidth_ <= 0 || frameHeight_ <= 0) {
        image.Resize(0, 0);
        return;
    }
    std::lock_guard guard(shownLock_);
    // A picture that grew since the file opened is shown whole.
    const bool grown = shown_ && (shown_->width > frameWidth_ || shown_->height > frameHeight_);
    image.Resize(grown ? shown_->width : frameWidth_, grown ? shown_->height : frameHeight_);
    std::fill_n(image.Bits(), static_cast<std::size_t>(image.Stride()) * image.Height(), std::uint8_t{0});
    if (shown_ && shown_->data[0] && !currentConverter_.IntoImage(*shown_, image)) image.Resize(0, 0);
}

double TPlaybackEngine::DisplayClock() const {
    // At the end of the pictures the clock runs on with the sound, or alone, to the file's end.
    const bool morePictures = HasVideo() && (!videoDrained_ || pictures_.Size() > 0);
    return videoClocks_.DisplayClock(paused_, morePictures, startTime_ / 1'000'000.0, SystemSeconds());
}

}  // namespace zarvex
