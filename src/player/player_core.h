#pragma once

// The machinery behind TCustomPlayer: the open file's engine, the play thread, the event thread
// with its ring, the handlers and the waits. Nothing outside the player includes this.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/bgr_image.h"
#include "engine/services/ffmpeg_loader.h"
#include "engine/services/signal_wait.h"
#include "player/event_ring.h"
#include "player/playback_engine.h"
#include "player/position_report.h"
#include "probe/av_probe.h"

namespace zarvex {

class TCustomPlayer;
class IVideoSurface;

class TPlayerCore : public IPlaybackHost {
public:
    TPlayerCore(TCustomPlayer& owner, TFFmpegLoader& loader);
    // Clears the handlers, stops with wait and ends the event thread.
    ~TPlayerCore() override;
    TPlayerCore(const TPlayerCore&) = delete;
    TPlayerCore& operator=(const TPlayerCore&) = delete;

    void SetOnFileOpen(TFileOpenEvent handler);
    void SetOnHook(THookEvent handler);
    void SetOnPosition(TPositionEvent handler);
    void SetOnState(TPlayStateEvent handler);

    TAVProbe& Probe() { return probe_; }
    std::string DescriptionText() const;
    std::int64_t CurrentPosition() const { return positions_.CurrentPosition(); }
    std::string LastError() const;
    TPlayState State() const { return state_; }
    const std::string& FileName() const { return fileName_; }
    IVideoSurface* Surface() const { return surface_; }

    bool LoadLibraries(const std::string& folder);
    bool LibrariesLoaded() const;
    bool Open(const std::string& fileName, IVideoSurface* surface, bool startPaused);
    void Stop(bool wait);
    void Pause();
    void Resume();
    void Seek(int flags, bool wait, std::int64_t position);
    void SeekRelative(int flags, bool wait, double seconds);
    const TBgrImage& CurrentFrame();
    TPlaybackStatistics Statistics() const;
    // The aspect setting changed: a file playing re-opens its video surface.
    void ReopenVideo();

    // IPlaybackHost, from the engine's threads.
    void PositionUpdate(std::int64_t position, std::int64_t duration) override;
    void ReportState(TPlayState state) override;
    void ReportError(const std::string& text, TErrorReport how) override;
    bool HookWanted() const override;
    void RunHook(TBgrImage& picture, std::int64_t pts) override;

private:
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
    bool IsOpen() const { return engine_ && engine_->IsOpen(); }
    void Post(const TPlayerEvent& event);
    bool StartEventThread();
    void EventThreadMain();
    void Deliver(const TPlayerEvent& event);
    // Runs call with the handlers locked, on the main thread when so configured.
    template <typename Call>
    void RunHandler(const Call& call);
    template <typename Handler>
    void Replace(Handler& slot, Handler handler, std::atomic<bool>* assigned = nullptr);
    void PlayThreadMain();
    void WaitForPlayThread(bool pump);
    // The engine is freed; the surface forgets it and its picture.
    void EndFile();

    TCustomPlayer& owner_;
    TFFmpegLoader& loader_;
    const std::thread::id mainThread_ = std::this_thread::get_id();

    // Handlers: replaced on the main thread, called with the lock held (on the main thread, or on
    // the event thread when events are not handed over).
    std::recursive_mutex handlerLock_;
    TFileOpenEvent onFileOpen_;
    TPositionEvent onPosition_;
    TPlayStateEvent onState_;
    std::atomic<bool> positionAssigned_{false};
    std::atomic<bool> stateAssigned_{false};
    // The hook runs on the video thread under a lock of its own, so that a handler running on the
    // main thread may wait for pictures.
    std::mutex hookLock_;
    THookEvent onHook_;
    std::atomic<bool> hookAssigned_{false};

    TAVProbe probe_;
    // Created and freed on the main thread only.
    std::unique_ptr<TPlaybackEngine> engine_;
    // The main thread runs waiting calls while a file opens; a Stop among them must not free the
    // engine under the opening, which ends the file itself when it returns.
    bool opening_ = false;
    bool stoppedWhileOpening_ = false;
    std::string fileName_;
    IVideoSurface* surface_ = nullptr;
    mutable std::mutex errorLock_;
    std::string lastError_;
    TPositionReport positions_;
    std::atomic<TPlayState> state_{psStop};
    TBgrImage currentFrame_;

    // The play thread of the open file.
    std::timed_mutex playLock_;
    TSignal playFinished_{true};
    std::thread playThread_;

    // The event thread lives from the first Open to destruction.
    std::mutex eventLock_;
    TEventRing ring_;
    bool eventThreadQuit_ = false;
    TSignal eventsPending_{false};
    // Set once the file's last event (its psStop) has been delivered.
    TSignal fileEventsDone_{true};
    TSignal eventThreadEnded_{false};
    std::thread eventThread_;
};

}  // namespace zarvex
