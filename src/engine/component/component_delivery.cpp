// The component's events: handlers, and their delivery from the tasks.
#include <utility>

#include "engine/component/component_core.h"
#include "engine/services/main_thread.h"
#include "engine/services/signal_wait.h"

namespace zarvex {

namespace {

// The task whose OnProgress or OnPreviewBitmap the calling thread is running; -1 for none.
thread_local int deliveringTask = -1;

// Replaces a handler once no call of it is going on.
template <typename Mutex, typename Handler>
void Replace(Mutex& lock, Handler& slot, Handler handler, bool pump) {
    // The lock is deferred so that LockPumping can take it while keeping the main thread's
    // hand-over moving when pump is set; a worker that holds it while waiting for the main thread
    // can then finish.
    std::unique_lock guard(lock, std::defer_lock);
    LockPumping(guard, pump);
    // With the lock held no call of the old handler is still going on, so once this returns the
    // old handler is not called again.
    slot = std::move(handler);
}

}  // namespace

void TComponentCore::SetOnProgress(TProgressEvent handler) {
    Replace(progressLock_, onProgress_, std::move(handler), OnMainThread());
}

void TComponentCore::SetOnCustomHook(TCustomHookEvent handler) {
    Replace(hookLock_, onCustomHook_, std::move(handler), OnMainThread());
}

void TComponentCore::SetOnPreviewBitmap(TPreviewBitmapEvent handler) {
    // The flag is set before the handler is swapped and is read without a lock through
    // PreviewBitmapConnected.
    previewBitmapConnected_ = static_cast<bool>(handler);
    Replace(previewLock_, onPreviewBitmap_, std::move(handler), OnMainThread());
}

void TComponentCore::SetOnTerminate(TTerminateEvent handler) {
    Replace(terminateLock_, onTerminate_, std::move(handler), OnMainThread());
}

void TComponentCore::SetPreviewerFactory(TPreviewerFactory factory) {
    std::lock_guard guard(factoryLock_);
    previewerFactory_ = std::move(factory);
}

TPreviewerFactory TComponentCore::PreviewerFactory() const {
    std::lock_guard guard(factoryLock_);
    return previewerFactory_;
}

bool TComponentCore::DeliveringFor(int taskIndex) const {
    // deliveringTask is per thread, so this answers only for the calling thread.
    return deliveringTask == taskIndex;
}

void TComponentCore::DeliverToApplication(int taskIndex, const std::function<void()>& call) const {
    // The outer mark is restored on both the normal and the exception path, so nested deliveries
    // unwind correctly: -1, then 2 during task 2's call, then -1 again.
    const auto marked = [&] {
        const int outer = deliveringTask;
        deliveringTask = taskIndex;
        try {
            call();
        } catch (...) {
            deliveringTask = outer;
            throw;
        }
        deliveringTask = outer;
    };
    if (trigger_) {
        // The mark is set on the thread that actually runs the handler, so a Stop called from the
        // handler on the main thread sees DeliveringFor and skips waiting for that task.
        RunInMainThread(marked);
    } else {
        marked();
    }
}

void TComponentCore::TaskProgress(const TFFmpeg& task, const TProgressInfo& info) {
    // The lock stays held for the whole delivery, including the wait for the main thread.
    std::lock_guard guard(progressLock_);
    if (!onProgress_) return;
    TTaskProgressInfo record;
    static_cast<TProgressInfo&>(record) = info;
    // TaskIndex is the task's list position at the time of the report.
    record.TaskIndex = IndexOf(task);
    DeliverToApplication(record.TaskIndex, [&] { onProgress_(owner_, record); });
}

bool TComponentCore::TaskHook(THookInfo& info) {
    std::lock_guard guard(hookLock_);
    // The hook always runs on the calling task thread with no hand-over; false tells the caller
    // that no handler ran.
    if (!onCustomHook_) return false;
    onCustomHook_(owner_, info);
    return true;
}

void TComponentCore::TaskPreviewBitmap(const TPreviewInfo& info) {
    std::lock_guard guard(previewLock_);
    if (onPreviewBitmap_) DeliverToApplication(info.TaskIndex, [&] { onPreviewBitmap_(owner_, info); });
}

// handOver: from the delivering thread of a threaded run, to the main thread.
void TComponentCore::DeliverTerminate(const TTerminateInfo& info, bool handOver) {
    std::unique_lock guard(terminateLock_, std::defer_lock);
    // terminateLock_ is recursive, so a handler running on a thread that already holds the lock
    // can take it again.
    LockPumping(guard, OnMainThread());
    if (!onTerminate_) return;
    // Only the threaded queue asks for a hand-over; otherwise the handler runs on the calling
    // thread.
    if (handOver) {
        RunInMainThread([&] { onTerminate_(owner_, info); });
    } else {
        onTerminate_(owner_, info);
    }
}

}  // namespace zarvex
