#include "engine/services/main_thread.h"

#include <atomic>
#include <mutex>

namespace zarvex {

namespace {

std::mutex& HandOverLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<IMainThreadHandOver>& InstalledHandOver() {
    static std::shared_ptr<IMainThreadHandOver> handOver;
    return handOver;
}

std::atomic<bool> deliveryEnabled{true};

// A copy, so that a hand-over replaced meanwhile stays alive while it runs, and the lock is not
// held while the caller waits for the main thread.
std::shared_ptr<IMainThreadHandOver> ActiveHandOver() {
    if (!deliveryEnabled) return nullptr;
    std::lock_guard guard(HandOverLock());
    return InstalledHandOver();
}

}  // namespace

void SetMainThreadHandOver(std::shared_ptr<IMainThreadHandOver> handOver) {
    std::lock_guard guard(HandOverLock());
    InstalledHandOver() = std::move(handOver);
}

void SetMainThreadDeliveryEnabled(bool enabled) {
    deliveryEnabled = enabled;
}

bool MainThreadDeliveryEnabled() {
    return deliveryEnabled;
}

void RunInMainThread(const std::function<void()>& fn) {
    if (const auto handOver = ActiveHandOver()) {
        handOver->Run(fn);
    } else {
        fn();
    }
}

void ProcessPendingMessages() {
    if (const auto handOver = ActiveHandOver()) handOver->ProcessPendingMessages();
}

}  // namespace zarvex
