#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/options/option_host.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex::test {

struct TLoggedLine {
    TLogLevel Level;
    std::string Message;
};

// Takes over the process-wide logger for one test: messages are delivered on the calling thread
// and collected; the logger is given back as it was found.
class TLogCapture {
public:
    TLogCapture() : logger_(TFFLogger::Instance()) {
        savedLevel_ = logger_.LogLevel();
        savedTrigger_ = logger_.TriggerEventInMainThread();
        logger_.SetTriggerEventInMainThread(false);
        logger_.SetLogLevel(llInfo);
        logger_.SetOnLog([this](const void*, std::uint64_t, TLogLevel level, const std::string& message) {
            std::lock_guard guard(lock_);
            lines_.push_back({level, message});
        });
    }
    ~TLogCapture() {
        logger_.SetOnLog(nullptr);
        logger_.SetLogLevel(savedLevel_);
        logger_.SetTriggerEventInMainThread(savedTrigger_);
    }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    std::vector<TLoggedLine> Lines() const {
        std::lock_guard guard(lock_);
        return lines_;
    }
    void Clear() {
        std::lock_guard guard(lock_);
        lines_.clear();
    }
    // Lines with exactly this text and level.
    int Count(TLogLevel level, const std::string& message) const {
        int count = 0;
        for (const TLoggedLine& line : Lines())
            count += line.Level == level && line.Message == message;
        return count;
    }
    // Lines at warning level or worse.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        for (const TLoggedLine& line : Lines()) {
            if (line.Level <= llWarning) problems.push_back(line.Message);
        }
        return problems;
    }

private:
    TFFLogger& logger_;
    TLogLevel savedLevel_ = llInfo;
    bool savedTrigger_ = true;
    mutable std::mutex lock_;
    std::vector<TLoggedLine> lines_;
};

// A task with configurable inputs and outputs.
class TFakeHost : public IOptionHost {
public:
    std::vector<AVRational> InputVideoFrameRates() const override { return InputRates; }
    int OutputFileCount() const override { return Outputs; }
    void NewStream(AVMediaType type) override { NewStreams.push_back(type); }
    void SetExpectedDuration(std::int64_t microseconds) override { ExpectedDuration = microseconds; }

    std::vector<AVRational> InputRates;
    int Outputs = 0;
    std::vector<AVMediaType> NewStreams;
    std::int64_t ExpectedDuration = -1;
};

// The message of the FFmpegException that fn raises, or what happened instead.
template <typename Fn>
std::string RefusalOf(Fn&& fn) {
    try {
        fn();
    } catch (const FFmpegException& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("<not an FFmpegException: ") + error.what() + ">";
    }
    return "<no exception>";
}

}  // namespace zarvex::test
