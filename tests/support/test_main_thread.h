#pragma once

// The test thread as the program's main thread, for components that hand events over to it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/services/main_thread.h"

namespace zarvex::test {

// Work handed over from other threads waits in a queue until the test thread pumps it
// (ProcessPendingMessages, or PumpUntil).
class TTestMainThread : public IMainThreadHandOver, public std::enable_shared_from_this<TTestMainThread> {
public:
    static std::shared_ptr<TTestMainThread> Install();

    void Run(const std::function<void()>& fn) override;
    void ProcessPendingMessages() override;

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // Pumps until done() holds; false when it did not within the guard time (a hang, not a timing check).
    bool PumpUntil(const std::function<bool()>& done);
    // Calls that were run for other threads.
    int Handed() const;
    // Calls waiting for the test thread now.
    int Waiting() const;

private:
    struct TCall {
        const std::function<void()>* Fn;
        bool Done = false;
    };
    const std::thread::id mainThread_ = std::this_thread::get_id();
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TCall*> queue_;
    int handed_ = 0;
};

// The test main thread installed as the process's hand-over for the scope's life.
struct TMainThreadScope {
    TMainThreadScope() : Main(TTestMainThread::Install()) {}
    ~TMainThreadScope() { SetMainThreadHandOver(nullptr); }
    std::shared_ptr<TTestMainThread> Main;
};

}  // namespace zarvex::test
