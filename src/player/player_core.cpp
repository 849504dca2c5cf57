/*
 * Runs one player's file from open to stop and hands the engine's reports to the owner's handlers.
 * Open builds a TPlaybackEngine from the owner's settings, runs the file-open handler, then starts
 * the play thread, which runs the engine's event loop. Stop pushes quit, waits for that thread and
 * for the file's last event, and frees the engine. The engine's threads report through the
 * IPlaybackHost methods, which post events to a ring under eventLock_. One event thread, started
 * by the first Open that gets that far and ended by the destructor, drains the ring and delivers
 * each event through RunHandler.
 */
#include "player/player_core.h"

#include <chrono>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/services/ff_logger.h"
#include "player/ro_vivera.h"
#include "player/seek_arguments.h"
#include "player/video_surface.h"

namespace zarvex {

namespace {

using namespace std::chrono_literals;

// Stop's patience with a play thread that does not take the quit event: quit is pushed again each
// round; after kPatientRounds a read that blocks is interrupted, after kQuitRounds anything is.
constexpr int kPatientRounds = 10;
// Rounds count only loops in which playLock_ was taken, each after at least a 100ms wait, so a
// blocking read is aborted no sooner than about one second in, and anything else no sooner than
// about two.
constexpr int kQuitRounds = 20;

// The player whose handler the calling thread is running.
thread_local const TPlayerCore* deliveringPlayer = nullptr;

// The index follows TAudioDriver's order: adDefault gives an empty name, adDirectSound
// "pulseaudio", adWaveOut "alsa".
const char* AudioDriverName(TAudioDriver driver) {
    static constexpr const char* kNames[] = {"", "pulseaudio", "alsa"};
    return kNames[driver];
}

}  // namespace

TPlayerCore::TPlayerCore(TCustomPlayer& owner, TFFmpegLoader& loader) : owner_(owner), loader_(loader) {}

TPlayerCore::~TPlayerCore() {
    // Clearing the handlers first also clears the assigned flags, so the psStop of the Stop below
    // is posted as ekEnd and no handler sees it.
    SetOnFileOpen(nullptr);
    SetOnHook(nullptr);
    SetOnPosition(nullptr);
    SetOnState(nullptr);
    Stop(true);
    if (eventThread_.joinable()) {
        {
            std::lock_guard guard(eventLock_);
            // The event thread returns only when it finds the ring empty and this flag set, so
            // events already posted are taken first.
            eventThreadQuit_ = true;
            eventsPending_.Set();
        }
        // Waiting on the signal, with pumping on the main thread, comes before the join so that a
        // delivery handed to the main thread can still finish.
        WaitForSignal(eventThreadEnded_, OnMainThread());
        eventThread_.join();
    }
}

template <typename Handler>
void TPlayerCore::Replace(Handler& slot, Handler handler, std::atomic<bool>* assigned) {
    // A delivery on the event thread may hold the lock while it waits for nothing but itself.
    std::unique_lock guard(handlerLock_, std::defer_lock);
    // Locking through LockPumping lets the main thread keep running handed-over calls while a
    // delivery holds handlerLock_.
    LockPumping(guard, OnMainThread());
    // The engine's threads read the flag without the lock to skip posting; Deliver tests the slot
    // again under the lock, so a flag briefly ahead of the slot does no harm.
    if (assigned) *assigned = static_cast<bool>(handler);
    slot = std::move(handler);
}

template <typename Call>
void TPlayerCore::RunHandler(const Call& call) {
    const auto run = [&] {
        // handlerLock_ is recursive, so a handler may call a setter, which takes the same lock on
        // the same thread.
        std::lock_guard guard(handlerLock_);
        const TPlayerCore* outer = deliveringPlayer;
        deliveringPlayer = this;
        try {
            call();
        } catch (...) {
            // The outer value is restored on both paths, so a nested delivery of another player
            // leaves Stop's deliveringPlayer test right.
            deliveringPlayer = outer;
            throw;
        }
        deliveringPlayer = outer;
    };
    // Never handed over from the main thread to itself.
    if (owner_.TriggerEventInMainThread() && !OnMainThread())
        RunInMainThread(run);
    else
        run();
}

void TPlayerCore::SetOnFileOpen(TFileOpenEvent handler) {
    Replace(onFileOpen_, std::move(handler));
}
void TPlayerCore::SetOnHook(THookEvent handler) {
    std::unique_lock guard(hookLock_, std::defer_lock);
    LockPumping(guard, OnMainThread());
    // HookWanted reads this flag without hookLock_.
    hookAssigned_ = static_cast<bool>(handler);
    onHook_ = std::move(handler);
}

bool TPlayerCore::HookWanted() const {
    return owner_.Hook() && hookAssigned_;
}

void TPlayerCore::RunHook(TBgrImage& picture, std::int64_t pts) {
    // Taken on the video thread, this lock keeps SetOnHook from swapping the handler during a
    // call.
    std::lock_guard guard(hookLock_);
    if (onHook_) onHook_(owner_, picture, pts);
}

const TBgrImage& TPlayerCore::CurrentFrame() {
    // The same buffer is reused on every call, so the reference returned is overwritten by the
    // next call; a closed player gives a 0 by 0 image.
    if (IsOpen())
        engine_->CopyCurrentFrame(currentFrame_);
    else
        currentFrame_.Resize(0, 0);
    return currentFrame_;
}

TPlaybackStatistics TPlayerCore::Statistics() const {
    return engine_ ? engine_->Statistics() : TPlaybackStatistics{};
}

void TPlayerCore::ReopenVideo() {
    if (IsOpen()) engine_->PushReopenVideo();
}
void TPlayerCore::SetOnPosition(TPositionEvent handler) {
    Replace(onPosition_, std::move(handler), &positionAssigned_);
}
void TPlayerCore::SetOnState(TPlayStateEvent handler) {
    Replace(onState_, std::move(handler), &stateAssigned_);
}

std::string TPlayerCore::DescriptionText() const {
    return engine_ ? engine_->Description() : std::string();
}

std::string TPlayerCore::LastError() const {
    std::lock_guard guard(errorLock_);
    return lastError_;
}

bool TPlayerCore::LoadLibraries(const std::string& folder) {
    loader_.SetLibraryFolder(folder);
    // A successful load leaves an earlier lastError_ as it was.
    if (loader_.Load(PlayerLibraries())) return true;
    std::lock_guard guard(errorLock_);
    lastError_ = loader_.LastError();
    return false;
}

bool TPlayerCore::LibrariesLoaded() const {
    return loader_.IsLoaded(PlayerLibraries());
}

bool TPlayerCore::Open(const std::string& fileName, IVideoSurface* surface, bool startPaused) {
    if (!LibrariesLoaded()) {
        ReportError("libav or libsdl not loaded.", TErrorReport::LogAndStore);
        return false;
    }
    // Asked again by a call run while this player opens a file: that opening goes on.
    if (opening_) return false;
    // Any file still playing is ended before a new engine is built.
    Stop(true);
    if (owner_.DisableDisplay()) owner_.SetDisableVideo(true);
    TPlaybackSettings settings;
    settings.FileName = fileName;
    settings.DisableAudio = owner_.DisableAudio();
    settings.DisableVideo = owner_.DisableVideo();
    settings.DisableDisplay = owner_.DisableDisplay();
    settings.FrameWidth = owner_.FrameWidth();
    settings.FrameHeight = owner_.FrameHeight();
    settings.StartPaused = startPaused;
    settings.AudioDriverName = AudioDriverName(owner_.AudioDriver());
    // With the display disabled no surface is passed to the engine, although surface_ below still
    // keeps it.
    settings.Surface = owner_.DisableDisplay() ? nullptr : surface;
    try {
        engine_ = std::make_unique<TPlaybackEngine>(*this, owner_.Sound(), owner_.Display(), probe_,
                                                    playLock_, &owner_, std::move(settings));
    } catch (const std::bad_alloc&) {
        ReportError("av_mallocz() failed.", TErrorReport::LogAndStore);
        return false;
    }
    positions_.Reset();
    opening_ = true;
    stoppedWhileOpening_ = false;
    // engine_->Open gets the pump flag, so a Stop run meanwhile on the main thread only sets
    // stoppedWhileOpening_ and the engine is freed here instead.
    const bool opened = engine_->Open(OnMainThread());
    opening_ = false;
    if (!opened || stoppedWhileOpening_) {
        engine_.reset();
        if (opened) {
            std::lock_guard guard(errorLock_);
            lastError_ = fileName + ": stopped while opening.";
        }
        return false;
    }
    fileName_ = fileName;
    surface_ = surface;

    // The handler gets these locals by reference and may change them; they are written back to the
    // owner after the fallback below.
    int screenWidth = owner_.ScreenWidth();
    int screenHeight = owner_.ScreenHeight();
    try {
        RunHandler([&] {
            if (onFileOpen_)
                onFileOpen_(owner_, engine_->Duration(), engine_->FrameWidth(), engine_->FrameHeight(),
                            screenWidth, screenHeight);
        });
    } catch (...) {
        // The play thread has not started yet, so the engine can be freed here before the
        // exception goes on.
        engine_.reset();
        fileName_.clear();
        surface_ = nullptr;
        throw;
    }
    // A handler that stopped the player meanwhile: the file is over.
    if (!engine_) return false;
    // A size left at 0 in either direction is taken whole from the surface's client area.
    if (surface && (screenWidth == 0 || screenHeight == 0)) {
        const TSurfaceSize size = surface->ClientSize();
        screenWidth = size.Width;
        screenHeight = size.Height;
    }
    owner_.SetScreenWidth(screenWidth);
    owner_.SetScreenHeight(screenHeight);

    // The surface's size changes and exposures reach the play thread.
    if (surface) surface->SetListener(&engine_->SurfaceListener());
    // Both signals are cleared before any thread starts, so Stop then waits for this file's play
    // thread and its last event.
    fileEventsDone_.Reset();
    playFinished_.Reset();
    bool started = StartEventThread();
    if (started) {
        try {
            playThread_ = std::thread(&TPlayerCore::PlayThreadMain, this);
        } catch (const std::system_error&) {
            started = false;
        }
    }
    if (!started) {
        ReportError("SDL_CreateThread() failed.", TErrorReport::LogAndStore);
        // The signals are set again so that later waits on them return at once.
        fileEventsDone_.Set();
        playFinished_.Set();
        EndFile();
    }
    return started;
}

void TPlayerCore::Stop(bool wait) {
    const bool pump = OnMainThread();
    // While Open is inside engine_->Open, a Stop only marks the opening as stopped; Open then
    // frees the engine.
    if (pump && opening_) {
        stoppedWhileOpening_ = true;
        return;
    }
    // Resumed first, so that no thread stays parked.
    if (IsOpen()) {
        if (engine_->Paused()) engine_->TogglePause(pump);
        engine_->PushQuit();
    }
    // Without wait only quit is pushed; the engine stays until a later Stop with wait, Open or the
    // destructor.
    if (!wait) return;
    WaitForPlayThread(pump);
    // A handler stopping the player: its own delivery is still running, the rest follows it.
    if (deliveringPlayer != this) WaitForSignal(fileEventsDone_, pump);
    EndFile();
}

void TPlayerCore::EndFile() {
    // The surface is released only while an engine exists, since Open gives it the engine's
    // listener only once an engine is built.
    if (surface_ && engine_) {
        surface_->SetListener(nullptr);
        surface_->Clear();
    }
    engine_.reset();
    fileName_.clear();
    surface_ = nullptr;
}

void TPlayerCore::WaitForPlayThread(bool pump) {
    if (!playThread_.joinable()) return;
    int rounds = 0;
    // Example: rounds 1 to 10 push quit again; from round 11 an abort comes if a read is in
    // progress; round 20 aborts whatever the engine is doing.
    while (!WaitForSignalFor(playFinished_, 100ms, pump)) {
        // A closing engine is on its way out: wait.
        if (!engine_->IsOpen() || !playLock_.try_lock_for(100ms)) continue;
        // Adopting the lock taken by try_lock_for releases it at the end of each round.
        std::lock_guard guard(playLock_, std::adopt_lock);
        ++rounds;
        if (rounds >= kQuitRounds || (rounds > kPatientRounds && engine_->ReadInProgress()))
            engine_->Abort();
        else
            engine_->PushQuit();
    }
    playThread_.join();
}

void TPlayerCore::Pause() {
    if (!IsOpen() || engine_->Paused()) return;
    engine_->TogglePause(OnMainThread());
    // The state is reported only if the toggle really paused.
    if (engine_->Paused()) ReportState(psPause);
}

void TPlayerCore::Resume() {
    if (!IsOpen() || !engine_->Paused()) return;
    engine_->TogglePause(OnMainThread());
    if (!engine_->Paused()) ReportState(psResume);
}

void TPlayerCore::Seek(int flags, bool wait, std::int64_t position) {
    if (!IsOpen()) return;
    engine_->RequestSeek(SeekTarget(flags, position, engine_->Duration(), engine_->StartTime()), wait,
                         OnMainThread());
}

void TPlayerCore::SeekRelative(int flags, bool wait, double seconds) {
    if (!IsOpen()) return;
    engine_->RequestSeek(RelativeSeekTarget(flags, seconds, engine_->MasterClock(), engine_->BytePosition(),
                                            engine_->BitRate()),
                         wait, OnMainThread());
}

void TPlayerCore::PositionUpdate(std::int64_t position, std::int64_t duration) {
    const std::optional<std::int64_t> reported = positions_.Update(position, duration);
    // The current position is updated either way; only the event needs a change worth reporting
    // and an assigned handler.
    if (reported && positionAssigned_) Post({ekPosition, 0, *reported});
}

void TPlayerCore::ReportState(TPlayState state) {
    // state_ is stored first, so State() is right even when no handler is assigned.
    state_ = state;
    if (stateAssigned_)
        Post({ekState, state, 0});
    else if (state == psStop)
        Post({ekEnd, 0, 0});  // the file's events still come to an end
}

void TPlayerCore::ReportError(const std::string& text, TErrorReport how) {
    // Store only stores, Log only logs, and any other value does both.
    if (how != TErrorReport::Store) TFFLogger::Instance().Log(&owner_, llError, text);
    if (how != TErrorReport::Log) {
        std::lock_guard guard(errorLock_);
        lastError_ = text;
    }
}

void TPlayerCore::PlayThreadMain() {
    ReportState(psPlay);
    try {
        // Only std::exception is caught here; after one the engine is closed so the stop below
        // still follows.
        engine_->RunEventLoop();
    } catch (const std::exception& error) {
        TFFLogger::Instance().Log(&owner_, llFatal, std::string("PlayThread Exception: ") + error.what());
        engine_->Close();
    }
    positions_.Reset();
    // psStop is posted before playFinished_ is set, so when Stop's wait for the thread ends the
    // file's last event is already in the ring.
    ReportState(psStop);
    playFinished_.Set();
}

void TPlayerCore::Post(const TPlayerEvent& event) {
    std::lock_guard guard(eventLock_);
    ring_.Post(event);
    // Setting the signal under eventLock_ keeps the event thread's reset on an empty ring from
    // hiding a new post.
    eventsPending_.Set();
}

bool TPlayerCore::StartEventThread() {
    if (eventThread_.joinable()) return true;
    try {
        eventThread_ = std::thread(&TPlayerCore::EventThreadMain, this);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void TPlayerCore::EventThreadMain() {
    for (;;) {
        WaitForSignal(eventsPending_, false);
        for (;;) {
            std::optional<TPlayerEvent> event;
            bool quit = false;
            {
                std::lock_guard guard(eventLock_);
                event = ring_.Take();
                // The reset shares the lock with Post, so an event posted after the ring emptied
                // sets the signal again and is not missed.
                if (ring_.Empty()) eventsPending_.Reset();
                quit = eventThreadQuit_;
            }
            if (!event) {
                // An empty ring without quit goes back to waiting.
                if (!quit) break;
                eventThreadEnded_.Set();
                return;
            }
            // Handler exceptions are logged here so the event thread keeps running.
            try {
                Deliver(*event);
            } catch (const std::exception& error) {
                TFFLogger::Instance().Log(&owner_, llError, error.what());
            } catch (...) {
                TFFLogger::Instance().Log(&owner_, llError, "unknown exception in an event handler");
            }
            // The file's events are done even when the handler for its last one threw.
            if (event->Kind == ekEnd || (event->Kind == ekState && event->State == psStop))
                fileEventsDone_.Set();
        }
    }
}

// ekEnd carries no handler call: it falls to default and serves only to set fileEventsDone_ in the
// event thread.
void TPlayerCore::Deliver(const TPlayerEvent& event) {
    switch (event.Kind) {
        case ekPosition:
            if (positionAssigned_)
                RunHandler([&] {
                    if (onPosition_) onPosition_(owner_, event.Pts);
                });
            break;
        case ekState:
            if (stateAssigned_)
                RunHandler([&] {
                    if (onState_) onState_(owner_, static_cast<TPlayState>(event.State));
                });
            break;
        default:
            break;
    }
}

}  // namespace zarvex
