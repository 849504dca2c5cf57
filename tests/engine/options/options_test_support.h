#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/options/option_host.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ff_ptr.h"
#include "engine/services/ffmpeg_exception.h"
#include "log_capture.h"
#include "refusal.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex::test {

// An option of a library object (a context, or an encoder's private data) as a number, or as text
// ("<none>" when it has none).
inline std::int64_t OptionInt(void* object, const char* name) {
    std::int64_t value = 0;
    EXPECT_GE(av_opt_get_int(object, name, 0, &value), 0) << name;
    return value;
}
inline std::string OptionText(void* object, const char* name) {
    std::uint8_t* raw = nullptr;
    if (av_opt_get(object, name, 0, &raw) < 0 || !raw) return "<none>";
    const AVTextPtr text(raw);
    return reinterpret_cast<const char*>(text.get());
}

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

}  // namespace zarvex::test
