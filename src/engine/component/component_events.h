#pragma once

// The records and handler types of the engine component's four events.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/bgr_image.h"
#include "engine/transcode/transcode_events.h"

namespace zarvex {

class TCustomVIrozaVOR;

// A progress report of one task (the transcoder's report with the task's index).
struct TTaskProgressInfo : TProgressInfo {
    int TaskIndex = -1;
};

// One decoded video frame offered to OnCustomHook.
struct THookInfo {
    int TaskIndex = -1;
    // The frame; the handler may paint on it but must not keep it (it is reused for every frame).
    TBgrImage* Bitmap = nullptr;
    int FrameNumber = 0;    // decoded video frames of the task, this one included
    std::int64_t PTS = 0;   // microseconds on the task's time line
    bool Update = true;     // out: write the painted picture back into the frame
    bool StopHook = false;  // out: no more calls for this task
};

// An encoded video frame, at the output size.
struct TPreviewInfo {
    int TaskIndex = -1;
    const TBgrImage* Bitmap = nullptr;  // reused; copy what is to be kept
    int FrameNumber = 0;                // decoded video frames so far
    std::int64_t PTS = 0;               // microseconds, of the encoded frame
};

struct TTerminateInfo {
    int TaskIndex = -1;     // -1: the final event after every task has terminated
    bool Finished = false;  // reached the end without a stop request (true in the final event)
    bool Failed = false;
    std::string ErrorMessage;
    std::string Warning;  // a finished task's remark on its output: the source ended early
    bool Started = false;  // the task ran; false for one a stop kept from starting
};

using TProgressEvent = std::function<void(TCustomVIrozaVOR& sender, const TTaskProgressInfo& info)>;
using TCustomHookEvent = std::function<void(TCustomVIrozaVOR& sender, THookInfo& info)>;
using TPreviewBitmapEvent = std::function<void(TCustomVIrozaVOR& sender, const TPreviewInfo& info)>;
using TTerminateEvent = std::function<void(TCustomVIrozaVOR& sender, const TTerminateInfo& info)>;

// Priority of the tasks' worker threads. On Linux a nice value: idle 19, lowest 10, lower 5,
// normal 0; the raised ones stay at normal, since raising needs privileges.
enum TThreadPriority : int { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

}  // namespace zarvex
