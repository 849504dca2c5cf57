#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/component/component_events.h"
#include "engine/component/ffmpeg_list.h"
#include "engine/component/option_records.h"
#include "engine/component/task_host.h"
#include "engine/component/terminate_queue.h"
#include "probe/av_probe.h"

namespace zarvex {

class TCustomVIrozaVOR;

// Everything behind TCustomVIrozaVOR: the task list, the run state and the event delivery.
//
// Locks: one per event kind, each held while its handler is looked up and runs (including the wait
// for the main thread), so that after a handler is replaced no call of the old one is still going
// on; the main thread takes them pumping the hand-over, so a worker holding one while it waits for
// the main thread lets it through. The run lock guards the counters and is held only briefly.
class TComponentCore final : public ITaskHost {
public:
    explicit TComponentCore(TCustomVIrozaVOR& owner);
    ~TComponentCore() override;
    TComponentCore(const TComponentCore&) = delete;
    TComponentCore& operator=(const TComponentCore&) = delete;

    // --- Properties (component_core.cpp)
    bool Preview() const { return preview_; }
    void SetPreview(bool on);
    bool PreviewBitmap() const { return previewBitmap_; }
    void SetPreviewBitmap(bool on);
    int ProgressInterval() const { return progressInterval_; }
    void SetProgressInterval(int milliseconds);
    TThreadPriority ThreadPriority() const { return priority_; }
    void SetThreadPriority(TThreadPriority priority) { priority_ = priority; }
    bool TriggerEventInMainThread() const { return trigger_; }
    void SetTriggerEventInMainThread(bool on) { trigger_ = on; }
    int TaskLogLevel() const { return taskLogLevel_; }
    void SetTaskLogLevel(int level) { taskLogLevel_ = level; }

    // --- Handlers (component_delivery.cpp)
    void SetOnProgress(TProgressEvent handler);
    void SetOnCustomHook(TCustomHookEvent handler);
    void SetOnPreviewBitmap(TPreviewBitmapEvent handler);
    void SetOnTerminate(TTerminateEvent handler);
    void SetPreviewerFactory(TPreviewerFactory factory);

    // --- Tasks (component_core.cpp)
    bool LoadLibraries(const std::string& folder);
    int AddTask(const std::string& fileName, const TInputOptions* options);
    bool SetOutputFile(int taskIndex, const std::string& fileName, const TOutputOptions* options);
    TAVProbe* InputProbe(int taskIndex, int fileIndex) const;
    const TInputOptions* InputOptions(int taskIndex, int fileIndex) const;
    const TOutputOptions* OutputOptions(int taskIndex, int fileIndex) const;
    int TaskCount() const { return tasks_.Count(); }
    void RemoveTask(int taskIndex);
    void ClearTasks();
    const std::string& LastError() const { return lastError_; }
    TAVProbe& AVProbe() { return probe_; }

    // --- Runs (component_run.cpp)
    void StartTask(int concurrency);
    void Pause() { tasks_.Pause(); }
    void Resume() { tasks_.Resume(); }
    void Stop(bool wait);
    bool Busy() const;

    // --- ITaskHost
    int IndexOf(const TFFmpeg& task) const override { return tasks_.IndexOf(task); }
    bool OnMainThread() const override { return std::this_thread::get_id() == mainThread_; }
    void TaskProgress(const TFFmpeg& task, const TProgressInfo& info) override;
    bool TaskHook(THookInfo& info) override;
    bool PreviewBitmapConnected() const override { return previewBitmapConnected_; }
    void TaskPreviewBitmap(const TPreviewInfo& info) override;
    TPreviewerFactory PreviewerFactory() const override;
    void TaskTerminated(TFFmpeg& task) override;

private:
    // component_run.cpp. Those named ...Locked, CheckNotBusy, RaiseTerminate and StartNextThreaded
    // with the run lock held.
    void CheckNotBusy(const char* operation) const;
    void RaiseTerminate(const TTerminateInfo& info);
    // The next task to start, counted as started; nullptr when none remains.
    TFFmpeg* TakeNextLocked();
    TFFmpeg* TakeNext();
    void StartNextThreaded();
    // Terminates, in list order, every task that has not run.
    void TerminateUnstarted();
    // component_delivery.cpp
    void DeliverTerminate(const TTerminateInfo& info, bool handOver);
    // On the main thread when TriggerEventInMainThread, else here.
    void DeliverToApplication(int taskIndex, const std::function<void()>& call) const;
    // Whether the calling thread is inside that task's OnProgress or OnPreviewBitmap: the task's
    // worker is waiting for it, so waiting for the worker would never end.
    bool DeliveringFor(int taskIndex) const;

    TCustomVIrozaVOR& owner_;
    const std::thread::id mainThread_;
    TFFmpegList tasks_;
    TAVProbe probe_;
    std::string lastError_;

    std::atomic<bool> preview_{false};
    std::atomic<bool> previewBitmap_{false};
    std::atomic<int> progressInterval_{500};
    std::atomic<TThreadPriority> priority_{tpNormal};
    std::atomic<bool> trigger_{true};
    std::atomic<int> taskLogLevel_{1};

    mutable std::mutex runLock_;
    int done_ = 0;
    int next_ = -1;
    int remaining_ = 0;
    bool threaded_ = false;
    bool busy_ = false;
    bool allTerminated_ = false;
    std::atomic<bool> synchronousRun_{false};

    std::mutex progressLock_;
    TProgressEvent onProgress_;
    std::mutex hookLock_;
    TCustomHookEvent onCustomHook_;
    std::mutex previewLock_;
    TPreviewBitmapEvent onPreviewBitmap_;
    std::atomic<bool> previewBitmapConnected_{false};
    // Recursive: a synchronous run delivers on the caller, whose handler may stop the run.
    std::recursive_mutex terminateLock_;
    TTerminateEvent onTerminate_;
    mutable std::mutex factoryLock_;
    TPreviewerFactory previewerFactory_;

    TTerminateQueue terminations_;
};

}  // namespace zarvex
