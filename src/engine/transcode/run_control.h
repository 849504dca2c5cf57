#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zarvex {

// The stop request and the pause gate of a run. Any thread may set them; the run checks them
// before each packet and before each duplicated frame. A paused run waits there, between packets,
// holding none of the engine's locks.
class TRunControl {
public:
    // Also opens the pause gate, so a paused run ends at once.
    void RequestStop();
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

    void Pause();
    void Resume();
    bool Paused() const { return paused_.load(std::memory_order_relaxed); }

    // Clears the stop request and the pause (before a run starts).
    void Reset();

    // Called by the run: waits while paused; true when the run may go on (no stop requested).
    bool Proceed();

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::mutex lock_;
    std::condition_variable changed_;
};

}  // namespace zarvex
