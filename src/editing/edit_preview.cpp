/*
 * Copies a row's paint settings and stored crop on Capture, then on each Paint applies them to the
 * frame, draws the crop outline and counts the frame. A suspended preview paints nothing and
 * counts nothing.
 */
#include "editing/edit_preview.h"

#include "editing/crop_outline.h"
#include "editing/paint_settings.h"

namespace zarvex {

void TEditPreview::Capture(const TlvFilesRecord& record) {
    painter_.SetSettings(PaintSettingsOf(record));
    cropTop_ = record.CropTop;
    cropLeft_ = record.CropLeft;
    cropBottom_ = record.CropBottom;
    cropRight_ = record.CropRight;
}

TCropMargins TEditPreview::Crop() const {
    return {cropTop_, cropLeft_, cropBottom_, cropRight_};
}

bool TEditPreview::Paint(TBgrImage& frame) {
    if (suspended_) return false;
    const TBgrView view = ViewOf(frame);
    painter_.Paint(view);
    DrawCropOutline(view, Crop());
    ++painted_;
    return true;
}

}  // namespace zarvex
