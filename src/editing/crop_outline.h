#pragma once

// The crop's outline on an editing dialog's preview (never in a conversion).

#include "editing/bgr_view.h"
#include "profiles/frame_geometry.h"

namespace zarvex {

// A solid green (red 0, green 128, blue 0) outline 2 pixels wide around the rectangle with left
// crop.Left + 1, top crop.Top + 1, right frame width - crop.Right - 2 and bottom frame height -
// crop.Bottom - 2. Pixel rule: the rectangle (l, t) - (r, b) holds the columns l .. r - 1 and the
// rows t .. b - 1 (right and bottom edge excluded); the outline is the band of its 2 outermost
// columns and rows on every side, cut at the frame's edges. Nothing is drawn for an empty rectangle.
void DrawCropOutline(TBgrView frame, const TCropMargins& crop);

}  // namespace zarvex
