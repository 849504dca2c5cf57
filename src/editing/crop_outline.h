#pragma once

#include "editing/bgr_view.h"
#include "profiles/frame_geometry.h"

namespace zarvex {

// The previews' outline of a stored crop: solid green (red 0, green 128, blue 0), 2 pixels wide.
inline constexpr int CropOutlineWidth = 2;

// Draws the outline of what the crop keeps, the rectangle from (Left, Top) to (width - Right,
// height - Bottom) with its right and bottom edges excluded. The two pixels of each side lie
// inside that rectangle: no pixel the crop removes is coloured, and a crop of 0 outlines the
// frame's own border. Clipped to the frame; a crop that keeps nothing draws nothing.
void DrawCropOutline(TBgrView frame, const TCropMargins& crop);

}  // namespace zarvex
