/*
 * A locked first-in, first-out event queue: pushers append and notify one waiter, and the waiter
 * blocks until an event is there.
 */
#include "player/engine_events.h"

namespace zarvex {

void TEngineEventQueue::Push(TEngineEventKind kind, TSurfaceSize size) {
    {
        std::lock_guard guard(lock_);
        events_.push_back({kind, size});
    }
    // The notification comes after the lock is released, so the woken thread can take it at once.
    changed_.notify_one();
}

TEngineEvent TEngineEventQueue::Wait() {
    std::unique_lock lock(lock_);
    // The predicate guards against spurious wakeups.
    changed_.wait(lock, [this] { return !events_.empty(); });
    const TEngineEvent event = events_.front();
    events_.pop_front();
    return event;
}

}  // namespace zarvex
