/*
 * Keeps the preview's paint settings behind one lock shared by the dialog's main thread and the
 * player's video thread, and paints each frame through the shared sequence under a second lock
 * that also guards the cached mark image.
 */
#include "editing/preview_painter.h"

#include "editing/paint_sequence.h"

namespace zarvex {

void TPreviewPainter::SetSettings(const TPaintSettings& settings) {
    const std::lock_guard guard(valuesLock_);
    settings_ = settings;
}

TPaintSettings TPreviewPainter::Settings() const {
    const std::lock_guard guard(valuesLock_);
    return settings_;
}

void TPreviewPainter::Paint(TBgrView frame) {
    // Copied under valuesLock_, so a settings change from the main thread during painting cannot
    // tear the values used for this frame.
    TPaintSettings settings = Settings();
    settings.TextPlace = settings.TextPlace.At(frame.Width, frame.Height);
    settings.ImagePlace = settings.ImagePlace.At(frame.Width, frame.Height);
    {
        const std::lock_guard guard(valuesLock_);
        // Recorded before painting, so LastPainted reflects this frame even when PaintFrame then
        // throws on an unreadable image.
        last_ = {frame.Width, frame.Height, settings.TextPlace, settings.ImagePlace};
    }
    const std::lock_guard guard(paintLock_);
    PaintFrame(frame, settings, image_, tools_);
}

void TPreviewPainter::FreeImage() {
    const std::lock_guard guard(paintLock_);
    image_ = TBgrImage();
}

TPreviewPainter::TPainted TPreviewPainter::LastPainted() const {
    const std::lock_guard guard(valuesLock_);
    return last_;
}

void TPreviewPainter::ForgetTextPlace() {
    const std::lock_guard guard(valuesLock_);
    last_.Text = {};
}

void TPreviewPainter::ForgetImagePlace() {
    const std::lock_guard guard(valuesLock_);
    last_.Image = {};
}

}  // namespace zarvex
