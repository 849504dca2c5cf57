/*
 * Changes the shared logger's level, delivery mode and callback in the constructor and restores
 * the saved level and mode in the destructor. The callback appends to messages_ under lock_, and
 * readers take a copy through Messages under the same lock, so Count and Problems each work on a
 * snapshot.
 */
#include "log_capture.h"

namespace zarvex::test {

void PrintTo(const TLogged& logged, std::ostream* out) {
    *out << "{level " << logged.Level << ", \"" << logged.Text << "\"}";
}

TLogCapture::TLogCapture(const void* sender)
    : logger_(TFFLogger::Instance()),
      savedLevel_(logger_.LogLevel()),
      savedTrigger_(logger_.TriggerEventInMainThread()) {
    // With main-thread delivery off, the callback runs on the thread that logs, so no event loop
    // is needed to collect messages.
    logger_.SetTriggerEventInMainThread(false);
    logger_.SetLogLevel(llInfo);
    logger_.SetOnLog(
        [this, sender](const void* from, std::uint64_t, TLogLevel level, const std::string& text) {
            // A null sender keeps every message.
            if (sender && from != sender) return;
            std::lock_guard guard(lock_);
            messages_.push_back({level, text});
        });
}

TLogCapture::~TLogCapture() {
    // The callback captures this, so it is removed before anything else is restored.
    logger_.SetOnLog(nullptr);
    logger_.SetLogLevel(savedLevel_);
    logger_.SetTriggerEventInMainThread(savedTrigger_);
}

std::vector<TLogged> TLogCapture::Messages() const {
    std::lock_guard guard(lock_);
    return messages_;
}

void TLogCapture::Clear() {
    std::lock_guard guard(lock_);
    messages_.clear();
}

int TLogCapture::Count(TLogLevel level, const std::string& text) const {
    int count = 0;
    for (const TLogged& message : Messages())
        count += message.Level == level && message.Text == text;
    return count;
}

std::vector<std::string> TLogCapture::Problems() const {
    std::vector<std::string> problems;
    for (const TLogged& message : Messages())
        if (message.Level <= llWarning) problems.push_back(message.Text);
    return problems;
}

}  // namespace zarvex::test
