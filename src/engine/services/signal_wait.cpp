/*
 * A manual-reset event built on a mutex and a condition variable, plus waits that, with pump set,
 * wake at least every 20 ms to run the calls queued for the main thread.
 */
#include "engine/services/signal_wait.h"

#include <algorithm>

namespace zarvex {

void TSignal::Set() {
    {
        std::lock_guard guard(lock_);
        set_ = true;
    }
    // Notifies after the lock is released, so woken waiters do not block on it at once.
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
    // The predicate covers a signal that is already set and spurious wake-ups.
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

namespace {

constexpr std::chrono::milliseconds kPumpStep(20);

}  // namespace

void WaitForSignal(const TSignal& signal, bool pump) {
    for (;;) {
        if (pump) ProcessPendingMessages();
        // Without pump it waits in one-second steps until the signal is set.
        if (signal.WaitFor(pump ? kPumpStep : std::chrono::milliseconds(1000))) return;
    }
}

bool WaitForSignalFor(const TSignal& signal, std::chrono::milliseconds timeout, bool pump) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pump) ProcessPendingMessages();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // At the deadline the signal is read once more, so a Set in the last moment still counts.
        if (left <= std::chrono::milliseconds(0)) return signal.IsSet();
        if (signal.WaitFor(pump ? std::min(left, kPumpStep) : left)) return true;
    }
}

}  // namespace zarvex
