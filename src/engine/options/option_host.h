#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/rational.h>
}

namespace zarvex {

// What the options need from the task that owns them. The defaults describe a task with no
// input and no output file yet.
class IOptionHost {
public:
    virtual ~IOptionHost() = default;

    // r_frame_rate of every video stream of the opened inputs, inputs in order (target norm).
    virtual std::vector<AVRational> InputVideoFrameRates() const { return {}; }

    // Output files created so far.
    virtual int OutputFileCount() const { return 0; }

    // "newvideo", "newaudio", "newsubtitle": adds a stream of the kind to the last output file;
    // only called when OutputFileCount() > 0. Failures raise FFmpegException.
    virtual void NewStream(AVMediaType type) {}

    // "t": the recording time is also the expected total duration for progress.
    virtual void SetExpectedDuration(std::int64_t microseconds) {}
};

}  // namespace zarvex
