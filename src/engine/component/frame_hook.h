#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/component/component_events.h"
#include "engine/services/bgr_image.h"
#include "engine/services/frame_image_converter.h"

namespace zarvex {

// A task's per-frame hook: each decoded picture becomes a BGR24 image for OnCustomHook and, when
// the handler asks, goes back into the picture. Runs on the task's worker.
class TFrameHook {
public:
    // Raises OnCustomHook; false when no handler is assigned. Handler exceptions pass through.
    using TRaise = std::function<bool(THookInfo& info)>;

    TFrameHook(const void* logSender, TRaise raise);

    void Connect() { connected_ = true; }
    // Off after a StopHook or a conversion failure, for the rest of the task.
    bool Connected() const { return connected_; }

    // picture is the run's private copy of the decoded frame, so writing into it never alters the
    // decoder's own.
    void Deliver(AVFrame& picture, std::int64_t pts, int frameNumber, int taskIndex);

private:
    void SwitchOff(const char* reason);

    const void* sender_;
    TRaise raise_;
    std::atomic<bool> connected_{false};
    TFrameImageConverter converter_;
    TBgrImage image_;
};

}  // namespace zarvex
