/*
 * The stop and pause flags are atomics, written under lock_ and read without it by the run.
 * changed_ wakes a Proceed that is waiting while paused. Pause needs no notify because nothing
 * waits for a pause to begin.
 */
#include "engine/transcode/run_control.h"

namespace zarvex {

void TRunControl::RequestStop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    changed_.notify_all();
}

void TRunControl::Pause() {
    std::lock_guard<std::mutex> guard(lock_);
    paused_ = true;
}

void TRunControl::Resume() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = false;
    }
    changed_.notify_all();
}

void TRunControl::Reset() {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = false;
    paused_ = false;
}

bool TRunControl::Proceed() {
    // The unlocked reads keep the per-packet check cheap; the wait re-checks under the lock.
    if (paused_.load(std::memory_order_relaxed) && !stop_.load(std::memory_order_relaxed)) {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [this] { return !paused_ || stop_; });
    }
    return !stop_.load(std::memory_order_relaxed);
}

}  // namespace zarvex
