/*
 * Lets other threads run work on the test thread. Run queues a pointer to a call held on the
 * caller's stack and blocks until the test thread runs it and marks it done under the same mutex.
 * The test thread does that in ProcessPendingMessages or PumpUntil. The queue holds only pointers,
 * so each TCall must outlive its place in the queue, which Run's blocking wait ensures.
 */
#include "test_main_thread.h"

#include <chrono>

namespace zarvex::test {

namespace {

using namespace std::chrono_literals;

// Long enough for any healthy run; reached only when something hangs.
constexpr auto kGuardTime = 60s;

}  // namespace

std::shared_ptr<TTestMainThread> TTestMainThread::Install() {
    auto main = std::make_shared<TTestMainThread>();
    SetMainThreadHandOver(main);
    return main;
}

void TTestMainThread::Run(const std::function<void()>& fn) {
    // On the test thread fn runs at once: a wait there would never end, because only this thread
    // pumps the queue.
    if (IsMainThread()) {
        fn();
        return;
    }
    TCall call{&fn};
    std::unique_lock lock(lock_);
    queue_.push_back(&call);
    changed_.notify_all();
    changed_.wait(lock, [&] { return call.Done; });
}

void TTestMainThread::ProcessPendingMessages() {
    if (!IsMainThread()) return;
    for (;;) {
        TCall* call = nullptr;
        {
            std::lock_guard guard(lock_);
            if (queue_.empty()) return;
            call = queue_.front();
            queue_.pop_front();
            ++handed_;
        }
        (*call->Fn)();
        {
            std::lock_guard guard(lock_);
            // Done is set under the lock so that the caller's wait predicate reads it
            // consistently.
            call->Done = true;
        }
        changed_.notify_all();
    }
}

bool TTestMainThread::PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kGuardTime;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPendingMessages();
        std::unique_lock lock(lock_);
        // Waits at most 2 ms, so done() is checked again even when no call arrives.
        changed_.wait_for(lock, 2ms, [&] { return !queue_.empty(); });
    }
    return true;
}

int TTestMainThread::Handed() const {
    std::lock_guard guard(lock_);
    return handed_;
}

int TTestMainThread::Waiting() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(queue_.size());
}

}  // namespace zarvex::test
