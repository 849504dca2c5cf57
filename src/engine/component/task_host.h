#pragma once

#include "engine/component/component_events.h"
#include "engine/component/previewer.h"
#include "engine/transcode/transcode_events.h"

namespace zarvex {

class TFFmpeg;

// What a task needs from the component that owns it: its index, and the component's events.
class ITaskHost {
public:
    virtual ~ITaskHost() = default;

    virtual int IndexOf(const TFFmpeg& task) const = 0;
    // Whether the calling thread is the component's main thread, whose waits keep the hand-over
    // queue moving.
    virtual bool OnMainThread() const = 0;

    virtual void TaskProgress(const TFFmpeg& task, const TProgressInfo& info) = 0;
    // Raises OnCustomHook on the calling thread; false when no handler is assigned.
    virtual bool TaskHook(THookInfo& info) = 0;
    virtual bool PreviewBitmapConnected() const = 0;
    virtual void TaskPreviewBitmap(const TPreviewInfo& info) = 0;
    virtual TPreviewerFactory PreviewerFactory() const = 0;
    // The task's run has ended, or it terminated without running.
    virtual void TaskTerminated(TFFmpeg& task) = 0;
};

}  // namespace zarvex
