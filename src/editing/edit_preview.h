#pragma once

// What the trim and crop windows paint into each frame of their previews: the row's stored
// effects and marks, then the green outline of its stored crop. The row's values are captured on
// the main thread when the window shows, so the player's video thread never reads the file list
// (the row may be removed once the window is closed). Painting can be suspended (the trim window
// at the end of the stream, the crop window while paused).
//
//   TEditPreview preview(markTools.Tools());
//   preview.Capture(list.Record(row));                         // main thread, at show
//   hook:  if (preview.Paint(frame)) copy.Store(frame);        // video thread

#include <atomic>

#include "core/files_record.h"
#include "editing/preview_painter.h"
#include "engine/services/bgr_image.h"
#include "profiles/frame_geometry.h"

namespace zarvex {

class TEditPreview {
public:
    explicit TEditPreview(TMarkTools tools) : painter_(tools) {}

    // The row's effects, marks and crop, copied.
    void Capture(const TlvFilesRecord& record);
    TCropMargins Crop() const;

    void SetSuspended(bool on) { suspended_ = on; }
    bool Suspended() const { return suspended_; }

    // Paints the captured values and the crop outline into frame; false (nothing painted) while
    // suspended. A mark image that cannot be read throws before anything is painted.
    bool Paint(TBgrImage& frame);
    // Frames painted so far.
    int PaintedFrames() const { return painted_; }

    // Lets go of the cached mark image (at close, after the player stopped).
    void FreeImage() { painter_.FreeImage(); }

private:
    TPreviewPainter painter_;
    std::atomic<bool> suspended_{false};
    std::atomic<int> painted_{0};
    std::atomic<int> cropTop_{0}, cropLeft_{0}, cropBottom_{0}, cropRight_{0};
};

}  // namespace zarvex
