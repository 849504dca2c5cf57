#pragma once

// What is painted into a frame: the four colour corrections, the two process flags, the text mark
// and the image mark. A plain value: the conversion keeps one per task, the effects dialog's
// change handlers keep one that its preview copies under a lock; neither reads a window control.

#include <string>

#include "core/files_record.h"

namespace zarvex {

// Where a mark's top-left corner goes.
struct TMarkPlace {
    int X = 0;  // pixels from the frame's left edge
    int Y = 0;  // pixels from the top
    // Percentages of the frame's width and height (the dialog's sliders, the command line's X%,Y%).
    int HorizPercent = 0;
    int VertPercent = 0;
    // X and Y are worked out from the percentages for each frame (Trunc(width x % / 100)), so the
    // mark follows the size of whatever frame is painted.
    bool ByPercent = false;

    // X and Y for a frame of this size.
    TMarkPlace At(int frameWidth, int frameHeight) const;
    bool operator==(const TMarkPlace&) const = default;
};

struct TPaintSettings {
    int Brightness = 255;
    int Contrast = 0;
    int Saturation = 255;
    int Exposure = 0;
    bool ProcessText = false;   // the colour steps also change the text mark
    bool ProcessImage = false;  // the colour steps also change the image mark

    std::string Text;  // empty: no text mark
    TMarkFont Font;
    TMarkPlace TextPlace;

    std::string ImagePath;  // a bitmap file; empty: no image mark
    TMarkPlace ImagePlace;
    int ImageStyle = 1;    // 1 blend with ImageAlpha, 2 multiply
    int ImageAlpha = 168;  // 0..255

    bool operator==(const TPaintSettings&) const = default;
};

// A row's stored values, its marks at their stored pixel places.
TPaintSettings PaintSettingsOf(const TlvFilesRecord& record);
// The other way round: every effect and mark field of the record (places as X, Y and percentages).
void StoreInRecord(const TPaintSettings& settings, TlvFilesRecord& record);

}  // namespace zarvex
