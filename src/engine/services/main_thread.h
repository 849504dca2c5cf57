#pragma once

#include <functional>
#include <memory>

namespace zarvex {

// How work reaches the main thread. The default calls directly (headless use); the GUI
// installs one that queues to its event loop and waits.
class IMainThreadHandOver {
public:
    virtual ~IMainThreadHandOver() = default;
    // Runs fn on the main thread and returns when it has run; directly when called on it.
    virtual void Run(const std::function<void()>& fn) = 0;
    // Called by the main thread while it waits for a worker: runs the calls waiting for the main
    // thread and keeps windows painted, but takes no user input (a click must not start the
    // operation that waits once more).
    virtual void ProcessPendingMessages() = 0;
};

void SetMainThreadHandOver(std::shared_ptr<IMainThreadHandOver> handOver);  // nullptr: direct
// Process-wide switch; when off every hand-over is a direct call.
void SetMainThreadDeliveryEnabled(bool enabled);
bool MainThreadDeliveryEnabled();

void RunInMainThread(const std::function<void()>& fn);
void ProcessPendingMessages();

}  // namespace zarvex
