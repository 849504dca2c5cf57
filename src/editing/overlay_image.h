#pragma once

#include "editing/bgr_view.h"

namespace zarvex {

// Copies image onto frame with its top-left corner at (x, y), cut at the frame's right and bottom
// edges. Style 1 blends with alpha (0 leaves the frame as it is, 255 gives almost the image); any
// other style multiplies (white leaves the frame, black blackens it) and ignores alpha. Alpha is
// clamped to 0..255; an image placed left of or above the frame (x or y below 0) is not drawn.
void OverlayImage(TBgrView frame, const TBgrView& image, int x, int y, int style, int alpha);

}  // namespace zarvex
