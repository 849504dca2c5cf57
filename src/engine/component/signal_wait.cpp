/*
 * Implements a manual-reset signal on a mutex and condition variable, and a wait loop that can
 * process pending messages between waits.
 */
#include "engine/component/signal_wait.h"

namespace zarvex {

void TSignal::Set() {
    {
        std::lock_guard guard(lock_);
        set_ = true;
    }
    changed_.notify_all();
}

void TSignal::Reset() {
    std::lock_guard guard(lock_);
    set_ = false;
}

bool TSignal::IsSet() const {
    std::lock_guard guard(lock_);
    return set_;
}

bool TSignal::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

void WaitForSignal(const TSignal& signal, bool pump) {
    using namespace std::chrono_literals;
    for (;;) {
        if (pump) ProcessPendingMessages();
        // When pumping, it waits only 20 ms at a time so that messages keep being processed;
        // otherwise it waits 1 s per round.
        if (signal.WaitFor(pump ? 20ms : 1000ms)) return;
    }
}

}  // namespace zarvex
