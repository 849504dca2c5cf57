#include "editing/crop_outline.h"

#include <algorithm>

namespace zarvex {

namespace {

void FillBox(TBgrView frame, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, frame.Width);
    bottom = std::min(bottom, frame.Height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* pixel = frame.Row(y) + 3 * left;
        for (int x = left; x < right; ++x, pixel += 3) {
            pixel[0] = 0;    // blue
            pixel[1] = 128;  // green
            pixel[2] = 0;    // red
        }
    }
}

}  // namespace

void DrawCropOutline(TBgrView frame, const TCropMargins& crop) {
    const int left = std::max(crop.Left, 0);
    const int top = std::max(crop.Top, 0);
    const int right = std::min(frame.Width - crop.Right, frame.Width);
    const int bottom = std::min(frame.Height - crop.Bottom, frame.Height);
    if (left >= right || top >= bottom) return;
    const int w = CropOutlineWidth;
    FillBox(frame, left, top, right, std::min(top + w, bottom));     // top
    FillBox(frame, left, std::max(bottom - w, top), right, bottom);  // bottom
    FillBox(frame, left, top, std::min(left + w, right), bottom);    // left
    FillBox(frame, std::max(right - w, left), top, right, bottom);   // right
}

}  // namespace zarvex
