#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/options/option_host.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "log_capture.h"

namespace zarvex::test {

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
