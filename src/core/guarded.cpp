#include "core/guarded.h"

#include <cstdio>
#include <mutex>

#include "core/exception_report.h"

namespace zarvex {

namespace {

std::mutex& HandlerLock() {
    static std::mutex lock;
    return lock;
}

TExceptionHandler& Handler() {
    static TExceptionHandler handler;
    return handler;
}

}  // namespace

void SetExceptionHandler(TExceptionHandler handler) {
    std::lock_guard guard(HandlerLock());
    Handler() = std::move(handler);
}

void HandleApplicationException(const std::exception_ptr& error) {
    TExceptionHandler handler;
    {
        // Called outside the lock: the handler may show a box whose event loop reports again.
        std::lock_guard guard(HandlerLock());
        handler = Handler();
    }
    if (handler) {
        handler(error);
        return;
    }
    std::fprintf(stderr, "%s\n", ReportException(error).Text.c_str());
}

}  // namespace zarvex
