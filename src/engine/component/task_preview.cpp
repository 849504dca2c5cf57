/*
 * Delivers a task's preview pictures. Deliver copies the flags and window under the process-wide
 * lock and throttles pictures. It then converts each picture to BGR and sends it to the host's
 * bitmap event or to a previewer window, which is made and shown on the main thread. Window
 * references are dropped only after the lock is released, so the main-thread destruction done by
 * TMainThreadDelete never runs under it.
 */
#include "engine/component/task_preview.h"

#include <mutex>
#include <utility>

#include "engine/services/ff_logger.h"
#include "engine/services/main_thread.h"

extern "C" {
#include <libavutil/time.h>
}

namespace zarvex {

namespace {

constexpr std::int64_t kPreviewInterval = 100000;  // microseconds

std::mutex& PreviewLock() {
    static std::mutex lock;
    return lock;
}

// Windows live on the main thread: whichever thread lets go of the last reference, the window is
// destroyed there.
struct TMainThreadDelete {
    void operator()(IPreviewer* window) const {
        // The unique_ptr is created inside the main-thread call, so the window is destroyed there.
        RunInMainThread([window] { std::unique_ptr<IPreviewer> owner(window); });
    }
};

}  // namespace

TTaskPreview::TTaskPreview(const void* logSender, ITaskHost& host) : sender_(logSender), host_(host) {}

TTaskPreview::~TTaskPreview() {
    SetFlag(kPreviewWindow, false);
}

void TTaskPreview::SetFlag(int flag, bool on) {
    std::shared_ptr<IPreviewer> closed;  // released after the lock
    std::lock_guard guard(PreviewLock());
    flags_ = on ? (flags_ | flag) : (flags_ & ~flag);
    if (!(flags_ & kPreviewWindow)) closed = std::move(window_);
}

void TTaskPreview::Deliver(const AVFrame& picture, std::int64_t pts, int frameNumber, int taskIndex) {
    int flags = 0;
    std::shared_ptr<IPreviewer> window;
    {
        std::lock_guard guard(PreviewLock());
        flags = flags_;
        window = window_;
    }
    if (!flags) return;
    const std::int64_t now = av_gettime_relative();
    // The first picture always passes. After that, a picture within 100000 microseconds of the
    // last is skipped: with the last at 1000000 and now at 1050000, the gap 50000 is at most
    // 100000, so the picture is dropped.
    if (previewed_ && now - lastPreview_ <= kPreviewInterval) return;

    if (flags & kPreviewBitmap) {
        // The throttle time is set only after this check, so a missing handler leaves the next
        // frame eligible.
        if (!host_.PreviewBitmapConnected()) return;
        previewed_ = true;
        lastPreview_ = now;
        if (!Convert(picture, kPreviewBitmap)) return;
        TPreviewInfo info;
        info.TaskIndex = taskIndex;
        info.Bitmap = &image_;
        info.FrameNumber = frameNumber;
        info.PTS = pts;
        host_.TaskPreviewBitmap(info);
    } else {
        if (!window) window = OpenWindow(taskIndex);
        if (!window) return;
        previewed_ = true;
        lastPreview_ = now;
        if (!Convert(picture, kPreviewWindow)) return;
        bool open = true;
        RunInMainThread([&] { open = window->Show(image_, frameNumber, pts); });
        // Closed by the user: no more pictures for this task, the conversion goes on.
        if (!open) SetFlag(kPreviewWindow, false);
    }
}

bool TTaskPreview::Convert(const AVFrame& picture, int flag) {
    if (converter_.ToImage(picture, image_)) return true;
    TFFLogger::Instance().Log(sender_, llError, "Cannot initialize the toRGB conversion context");
    SetFlag(flag, false);
    return false;
}

std::shared_ptr<IPreviewer> TTaskPreview::OpenWindow(int taskIndex) {
    const TPreviewerFactory factory = host_.PreviewerFactory();
    if (!factory) return nullptr;
    std::unique_ptr<IPreviewer> made;
    RunInMainThread([&] { made = factory(taskIndex); });
    if (!made) return nullptr;
    std::shared_ptr<IPreviewer> window(made.release(), TMainThreadDelete{});
    std::shared_ptr<IPreviewer> unused;  // released after the lock
    std::lock_guard guard(PreviewLock());
    if (!(flags_ & kPreviewWindow)) {
        unused = std::move(window);  // switched off meanwhile
        return nullptr;
    }
    // If another call set a window meanwhile, that window is kept and the new one is dropped
    // outside the lock.
    if (window_) {
        unused = std::move(window);
    } else {
        window_ = window;
    }
    return window_;
}

}  // namespace zarvex
