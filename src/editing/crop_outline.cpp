#include "editing/crop_outline.h"

#include <algorithm>
#include <cstdint>

namespace zarvex {
namespace {

constexpr int kPenWidth = 2;

// Fills columns [left, right) of rows [top, bottom), cut at the frame.
void Fill(TBgrView frame, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, frame.Width);
    bottom = std::min(bottom, frame.Height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* p = frame.Row(y) + static_cast<std::ptrdiff_t>(left) * 3;
        for (int x = left; x < right; ++x, p += 3) {
            p[0] = 0;    // blue
            p[1] = 128;  // green
            p[2] = 0;    // red
        }
    }
}

}  // namespace

void DrawCropOutline(TBgrView frame, const TCropMargins& crop) {
    // 64-bit sums: margins near the int limit must not wrap round.
    const auto l = std::int64_t{crop.Left} + 1;
    const auto t = std::int64_t{crop.Top} + 1;
    const auto r = std::int64_t{frame.Width} - crop.Right - 2;
    const auto b = std::int64_t{frame.Height} - crop.Bottom - 2;
    if (l >= r || t >= b || l >= frame.Width || t >= frame.Height || r <= 0 || b <= 0) return;
    const int left = static_cast<int>(l), top = static_cast<int>(t);
    const int right = static_cast<int>(r), bottom = static_cast<int>(b);
    Fill(frame, left, top, right, top + kPenWidth);        // top edge
    Fill(frame, left, bottom - kPenWidth, right, bottom);  // bottom edge
    Fill(frame, left, top, left + kPenWidth, bottom);      // left edge
    Fill(frame, right - kPenWidth, top, right, bottom);    // right edge
}

}  // namespace zarvex
