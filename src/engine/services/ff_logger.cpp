#include "engine/services/ff_logger.h"
#include "engine/services/text_functions.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/services/main_thread.h"

extern "C" {
#include <libavutil/log.h>
}

namespace zarvex {

namespace {

std::atomic<TFFLogger*> currentInstance{nullptr};

// The libraries' level as last set through the logger; the library callback filters by it
// because av_log hands every message to an installed callback.
std::atomic<int> libraryLevel{AV_LOG_INFO};

// Guards creating and destroying the instance; recursive because Instance() constructs one.
std::recursive_mutex& InstanceLock() {
    static std::recursive_mutex lock;
    return lock;
}

constexpr std::size_t kMessageBufferSize = 2048;

}  // namespace

std::uint64_t CurrentThreadId() {
    return static_cast<std::uint64_t>(gettid());
}

TLogList& LibraryLogLines() {
    // Never destroyed: library threads may still log while the process exits.
    union Holder {
        Holder() : lines() {}
        ~Holder() {}
        TLogList lines;
    };
    static Holder holder;
    return holder.lines;
}

TFFLogger::TFFLogger() : level_(LogLevelOfLibrary(av_log_get_level())) {
    std::lock_guard guard(InstanceLock());
    if (currentInstance.load() != nullptr) {
        throw std::logic_error("Allow creating only one instance of TFFLogger.");
    }
    libraryLevel = av_log_get_level();
    currentInstance = this;
}

TFFLogger::~TFFLogger() {
    std::lock_guard guard(InstanceLock());
    TFFLogger* self = this;
    currentInstance.compare_exchange_strong(self, nullptr);
}

TFFLogger& TFFLogger::Instance() {
    std::lock_guard guard(InstanceLock());
    if (TFFLogger* logger = currentInstance.load()) return *logger;
    static std::unique_ptr<TFFLogger> owned;
    owned = std::make_unique<TFFLogger>();
    return *owned;
}

TLogLevel TFFLogger::LogLevel() const {
    return level_;
}

void TFFLogger::SetLogLevel(TLogLevel level) {
    if (level_.exchange(level) == level) return;
    const int mapped = LibraryLevelOf(level);
    libraryLevel = mapped;
    av_log_set_level(mapped);
}

void TFFLogger::SetLevelFromText(std::string_view text) {
    SetLogLevel(LogLevelOfLibrary(LibraryLevelFromText(text)));
}

void TFFLogger::SetOnLog(TLogEvent handler) {
    std::lock_guard guard(deliverLock_);
    onLog_ = std::move(handler);
}

bool TFFLogger::Passes(TLogLevel level) const {
    const TLogLevel current = level_;
    return level <= current || (level == llVerbose && current != llQuiet);
}

void TFFLogger::Log(const void* sender, TLogLevel level, const std::string& message) {
    if (!Passes(level)) return;
    Deliver(sender, CurrentThreadId(), level, message);
}

void TFFLogger::LogFmt(const void* sender, TLogLevel level, const char* format, ...) {
    if (!Passes(level)) return;
    {
        std::lock_guard guard(deliverLock_);
        if (!onLog_) return;
    }
    va_list args;
    va_start(args, format);
    std::string message = FormatTextV(format, args);
    va_end(args);
    Deliver(sender, CurrentThreadId(), level, std::move(message));
}

void TFFLogger::Deliver(const void* sender, std::uint64_t threadId, TLogLevel level, std::string message) {
    {
        // Nobody listening: do not make the main thread wait for nothing.
        std::lock_guard guard(deliverLock_);
        if (!onLog_) return;
    }
    // Only the handler call is serialised: holding the lock while waiting for the main thread
    // would deadlock when the main thread logs meanwhile.
    const auto call = [&] {
        std::lock_guard guard(deliverLock_);
        if (onLog_) onLog_(sender, threadId, level, message);
    };
    if (triggerInMainThread_) {
        RunInMainThread(call);
    } else {
        call();
    }
}

void TFFLogger::InstallLibraryCallback() {
    av_log_set_callback(&TFFLogger::LibraryCallback);
    const int mapped = LibraryLevelOf(level_);
    libraryLevel = mapped;
    av_log_set_level(mapped);
}

void TFFLogger::LibraryCallback(void* context, int level, const char* format, va_list args) {
    // Levels may carry a colour in the bits above the level itself.
    if (level >= 0) level &= 0xff;
    if (level > libraryLevel.load()) return;

    TFFLogger* logger = currentInstance.load();
    if (!logger) {
        // No logger (any more): keep the libraries' own output.
        av_log_default_callback(context, level, format, args);
        return;
    }

    char prefix[128] = {};
    const AVClass* avClass = context ? *static_cast<const AVClass* const*>(context) : nullptr;
    if (avClass) {
        const char* name = avClass->item_name ? avClass->item_name(context) : avClass->class_name;
        std::snprintf(prefix, sizeof prefix, "[%s @ %p] ", name ? name : "", context);
    }

    char message[kMessageBufferSize] = {};
    std::vsnprintf(message, sizeof message, format, args);

    const std::uint64_t threadId = CurrentThreadId();
    const TLogLevel mapped = LogLevelOfLibrary(level);
    for (std::string& line : LibraryLogLines().Append(threadId, prefix, message)) {
        logger->Deliver(logger, threadId, mapped, std::move(line));
    }
}

}  // namespace zarvex
