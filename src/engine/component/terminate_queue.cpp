/*
 * Delivers a run's OnTerminate calls in one of two ways: PostThreaded queues them for a delivering
 * thread that is started on demand, and Keep holds them until the caller runs them with RunKept.
 * One mutex guards both queues, the delivering flag and the thread handle. idle_ is reset when a
 * delivering thread starts and set when Deliver finds the queue empty. Drain waits for idle_ and
 * then joins the thread, so the destructor returns only after every posted call has run.
 */
#include "engine/component/terminate_queue.h"

#include <exception>
#include <string>

#include "engine/services/ff_logger.h"

namespace zarvex {

TTerminateQueue::~TTerminateQueue() {
    Drain(false);
}

void TTerminateQueue::PostThreaded(TCall call) {
    std::lock_guard guard(lock_);
    posted_.push_back(std::move(call));
    // Deliver clears delivering_ only under this same lock, after it finds the queue empty, so a
    // running deliverer is sure to pick up the call just pushed.
    if (delivering_) return;
    delivering_ = true;
    idle_.Reset();
    // The previous thread has let go of the queue; joining it takes no time.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this] { Deliver(); });
}

void TTerminateQueue::Keep(TCall call) {
    std::lock_guard guard(lock_);
    kept_.push_back(std::move(call));
}

void TTerminateQueue::RunKept() {
    for (;;) {
        TCall call;
        {
            std::lock_guard guard(lock_);
            // Each call runs outside the lock, so a kept call can itself call Keep without
            // deadlocking, and what it adds is run by this same loop.
            if (kept_.empty()) return;
            call = std::move(kept_.front());
            kept_.pop_front();
        }
        call();
    }
}

void TTerminateQueue::Drain(bool pump) {
    WaitForSignal(idle_, pump);
    std::lock_guard guard(lock_);
    if (thread_.joinable()) thread_.join();
}

void TTerminateQueue::Deliver() {
    for (;;) {
        TCall call;
        {
            std::lock_guard guard(lock_);
            if (posted_.empty()) {
                delivering_ = false;
                idle_.Set();
                return;
            }
            call = std::move(posted_.front());
            posted_.pop_front();
        }
        // Nobody above this thread could catch it.
        try {
            call();
        } catch (const std::exception& error) {
            TFFLogger::Instance().Log(this, llError,
                                      std::string("Error occurs OnTerminate: ") + error.what());
        }
    }
}

}  // namespace zarvex
