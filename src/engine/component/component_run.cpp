// The component's runs: starting tasks (threaded or on the caller), stopping them, and each task's
// termination starting its successor.
#include <string>

#include "engine/component/component_core.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

void TComponentCore::CheckNotBusy(const char* operation) const {
    if (busy_) throw FFmpegException(std::string("Cannot ") + operation + " while working.");
}

bool TComponentCore::Busy() const {
    std::lock_guard guard(runLock_);
    return busy_;
}

void TComponentCore::StartTask(int concurrency) {
    bool threaded = false;
    {
        std::lock_guard guard(runLock_);
        CheckNotBusy("StartTask");
        done_ = 0;
        next_ = 0;
        remaining_ = tasks_.Count();
        allTerminated_ = false;
        threaded = threaded_ = concurrency > 0;
        busy_ = true;
        if (tasks_.Count() == 0) {
            // Nothing to run: the run is over at once, and the application hears so.
            allTerminated_ = true;
            RaiseTerminate({-1, true, false, {}});
        }
        for (int left = concurrency; threaded && left > 0 && remaining_ > 0; --left)
            StartNextThreaded();
    }
    if (threaded) return;

    synchronousRun_ = true;
    while (TFFmpeg* task = TakeNext()) {
        task->Start(false, priority_, static_cast<std::int64_t>(progressInterval_) * 1000);
        terminations_.RunKept();
    }
    // Stopped: what did not run terminates now, after the task that was running.
    TerminateUnstarted();
    synchronousRun_ = false;
    terminations_.RunKept();
}

TFFmpeg* TComponentCore::TakeNext() {
    std::lock_guard guard(runLock_);
    return TakeNextLocked();
}

TFFmpeg* TComponentCore::TakeNextLocked() {
    if (remaining_ <= 0) return nullptr;
    --remaining_;
    return &tasks_.Get(next_++);
}

void TComponentCore::StartNextThreaded() {
    if (TFFmpeg* task = TakeNextLocked())
        task->Start(true, priority_, static_cast<std::int64_t>(progressInterval_) * 1000);
}

void TComponentCore::TaskTerminated(TFFmpeg& task) {
    TTerminateInfo info;
    info.TaskIndex = IndexOf(task);
    info.Failed = task.Failed();
    info.Finished = task.Finished() && !info.Failed;
    info.ErrorMessage = task.FailureText();
    if (info.Finished) info.Warning = task.Warning();
    info.Started = task.Started();

    std::lock_guard guard(runLock_);
    RaiseTerminate(info);
    ++done_;
    if (remaining_ > 0) {
        if (threaded_) StartNextThreaded();
    } else if (done_ >= tasks_.Count() && !allTerminated_) {
        allTerminated_ = true;
        RaiseTerminate({-1, true, false, {}});
    }
}

// Queued under the run lock, so the events come in the order the tasks terminated.
void TComponentCore::RaiseTerminate(const TTerminateInfo& info) {
    if (threaded_) {
        terminations_.PostThreaded([this, info] { DeliverTerminate(info, true); });
    } else {
        terminations_.Keep([this, info] { DeliverTerminate(info, false); });
    }
}

void TComponentCore::Stop(bool wait) {
    {
        std::lock_guard guard(runLock_);
        remaining_ = 0;
    }
    const bool pump = OnMainThread();
    for (int i = 0; i < tasks_.Count(); ++i) {
        TFFmpeg& task = tasks_.Get(i);
        if (!task.Running()) continue;
        task.Resume();
        task.RequestStop();
        if (wait && !DeliveringFor(i)) task.WaitRunEnded(pump);
    }
    // Within a synchronous run its caller terminates the rest, after the task it is running.
    if (synchronousRun_) return;
    TerminateUnstarted();
    terminations_.RunKept();
}

void TComponentCore::TerminateUnstarted() {
    for (int i = 0; i < tasks_.Count(); ++i) {
        TFFmpeg& task = tasks_.Get(i);
        if (!task.Running() && !task.Terminated()) task.TerminateWithoutRun();
    }
}

}  // namespace zarvex
