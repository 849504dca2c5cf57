#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "player/video_surface.h"

namespace zarvex {

// What the play thread's event loop handles: quitting, the periodic refresh, the surface's size
// changes and exposures, the allocation of a picture the video thread asked for, and re-opening
// the video surface (a new aspect setting).
enum class TEngineEventKind { Quit, Refresh, Resize, Expose, AllocatePicture, ReopenVideo };

struct TEngineEvent {
    TEngineEventKind Kind = TEngineEventKind::Quit;
    TSurfaceSize Size;  // Resize: the surface's new size
};

// The play thread's event queue: any thread pushes, the play thread waits.
class TEngineEventQueue {
public:
    void Push(TEngineEventKind kind, TSurfaceSize size = {});
    TEngineEvent Wait();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TEngineEvent> events_;
};

}  // namespace zarvex
