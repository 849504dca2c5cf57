#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/component/previewer.h"
#include "engine/component/task_host.h"
#include "engine/services/bgr_image.h"
#include "engine/services/frame_image_converter.h"

namespace zarvex {

// A task's preview: after an encoded video frame, at most once per 100 ms, the picture goes to
// OnPreviewBitmap when that flag is set, else to the previewer window when that one is.
//
// The flags and the window are guarded by one process-wide lock, held only to read or change them:
// never while a picture is delivered, so the main thread can change the flags (or stop, or destroy
// the component) while a worker waits for it to run a delivery.
class TTaskPreview {
public:
    TTaskPreview(const void* logSender, ITaskHost& host);
    // Frees the window (on the main thread).
    ~TTaskPreview();
    TTaskPreview(const TTaskPreview&) = delete;
    TTaskPreview& operator=(const TTaskPreview&) = delete;

    // kPreviewWindow | kPreviewBitmap.
    int Flags() const { return flags_; }
    // Clearing the window flag frees the window.
    void SetFlag(int flag, bool on);

    // On the worker, for a picture as encoded (output size).
    void Deliver(const AVFrame& picture, std::int64_t pts, int frameNumber, int taskIndex);

private:
    std::shared_ptr<IPreviewer> OpenWindow(int taskIndex);
    bool Convert(const AVFrame& picture, int flag);

    const void* sender_;
    ITaskHost& host_;
    std::atomic<int> flags_{0};
    std::shared_ptr<IPreviewer> window_;  // under the preview lock
    // The worker's own.
    std::int64_t lastPreview_ = 0;
    bool previewed_ = false;
    TFrameImageConverter converter_;
    TBgrImage image_;
};

}  // namespace zarvex
