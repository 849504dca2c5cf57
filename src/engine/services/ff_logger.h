#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "base_component.h"
#include "log_level.h"
#include "log_line_collector.h"

namespace zarvex {

// The id the logger reports for the calling thread (the kernel's thread id).
std::uint64_t CurrentThreadId();

struct TLogInfo {
    const void* Sender = nullptr;
    std::uint64_t ThreadId = 0;
    TLogLevel LogLevel = llInfo;
    std::string LogMsg;
};

using TLogEvent = std::function<void(const void* sender, std::uint64_t threadId, TLogLevel level,
                                     const std::string& message)>;

// Collects the engine's own messages and the libraries' log output and delivers them to OnLog,
// on the main thread through the hand-over when TriggerEventInMainThread is set. One per process.
class TFFLogger : public TFFBaseComponent {
public:
    // A second instance is refused with "Allow creating only one instance of TFFLogger.".
    TFFLogger();
    ~TFFLogger() override;
    TFFLogger(const TFFLogger&) = delete;
    TFFLogger& operator=(const TFFLogger&) = delete;

    // The process-wide logger, created on first use.
    static TFFLogger& Instance();

    TLogLevel LogLevel() const;
    // Also sets the libraries' process-wide level to the mapped number.
    void SetLogLevel(TLogLevel level);
    // The "loglevel" option: names or a decimal library level.
    void SetLevelFromText(std::string_view text);

    bool TriggerEventInMainThread() const { return triggerInMainThread_; }
    void SetTriggerEventInMainThread(bool on) { triggerInMainThread_ = on; }

    void SetOnLog(TLogEvent handler);

    // Engine messages: delivered when level <= LogLevel, and llVerbose whenever LogLevel is not llQuiet.
    void Log(const void* sender, TLogLevel level, const std::string& message);
    void LogFmt(const void* sender, TLogLevel level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // Routes the libraries' av_log output through this logger.
    void InstallLibraryCallback();

    // The library callback itself (av_log_set_callback signature).
    static void LibraryCallback(void* context, int level, const char* format, va_list args);

private:
    bool Passes(TLogLevel level) const;
    void Deliver(const void* sender, std::uint64_t threadId, TLogLevel level, std::string message);

    // Read by logging threads while the main thread may change them.
    std::atomic<TLogLevel> level_;
    std::atomic<bool> triggerInMainThread_{true};
    TLogEvent onLog_;
    // Recursive: it is held while the handler runs, and a handler may log in turn.
    mutable std::recursive_mutex deliverLock_;
};

// The line collector shared by all library output of the process.
TLogList& LibraryLogLines();

}  // namespace zarvex
