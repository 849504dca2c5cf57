#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/services/signal_wait.h"

namespace zarvex {

// The OnTerminate calls of a run, in the order the tasks terminated. In threaded runs a short-lived
// thread delivers them (started when calls arrive, gone when none is left), so an ending worker is
// never held up by the handler; synchronous runs keep them for the caller to deliver between tasks.
class TTerminateQueue {
public:
    using TCall = std::function<void()>;

    // Drain must have been called.
    ~TTerminateQueue();

    void PostThreaded(TCall call);
    void Keep(TCall call);
    // The kept calls, on the calling thread.
    void RunKept();
    // Waits until the delivering thread has run every call and ended; with pump keeps the main
    // thread's hand-over moving meanwhile.
    void Drain(bool pump);

private:
    void Deliver();

    std::mutex lock_;
    std::deque<TCall> posted_;
    std::deque<TCall> kept_;
    bool delivering_ = false;
    TSignal idle_{true};
    std::thread thread_;
};

}  // namespace zarvex
