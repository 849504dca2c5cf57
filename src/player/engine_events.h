#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zarvex {

// What the play thread's event loop handles. The display adds its own kinds (resize, expose,
// picture allocation, re-opening the video) beside these.
enum class TEngineEventKind { Quit, Refresh };

struct TEngineEvent {
    TEngineEventKind Kind = TEngineEventKind::Quit;
};

// The play thread's event queue: any thread pushes, the play thread waits.
class TEngineEventQueue {
public:
    void Push(TEngineEvent event);
    TEngineEvent Wait();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TEngineEvent> events_;
};

}  // namespace zarvex
