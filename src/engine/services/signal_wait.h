#pragma once

// Waiting on the main thread without starving the hand-over queue: a worker delivering an event to
// the main thread blocks until the main thread runs it, so every main-thread wait keeps running
// those calls.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/services/main_thread.h"

namespace zarvex {

// A manual-reset event.
class TSignal {
public:
    explicit TSignal(bool set) : set_(set) {}

    void Set();
    void Reset();
    bool IsSet() const;
    // True when set within the time.
    bool WaitFor(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool set_;
};

// Blocks until the signal is set. With pump, each wake-up (every 20 ms) first runs the calls
// waiting for the main thread.
void WaitForSignal(const TSignal& signal, bool pump);
// The same for at most the time given; true when the signal was set.
bool WaitForSignalFor(const TSignal& signal, std::chrono::milliseconds timeout, bool pump);

// Locks a mutex (or unique_lock) that a worker may hold while it waits for the main thread.
template <typename Lockable>
void LockPumping(Lockable& lock, bool pump) {
    if (!pump) {
        lock.lock();
        return;
    }
    while (!lock.try_lock()) {
        ProcessPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace zarvex
