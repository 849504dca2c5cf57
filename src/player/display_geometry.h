#pragma once

// Where a picture goes on the surface: the size the display asks of the surface, and the centred
// rectangle of the picture's display aspect inside it.

#include <optional>

#include "player/video_surface.h"

namespace zarvex {

// The display's output size: ScreenWidth x ScreenHeight when the width is above 0; else the
// picture's size rounded down to even numbers when there is a picture; else 640 x 480.
TSurfaceSize PreferredSurfaceSize(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

// A picture's display aspect: below 0 the output area's own (when its size is known); above 0
// the setting itself; else the sample aspect (1 when missing or not positive) times width over
// height. Empty for a picture without height or width.
std::optional<double> DisplayAspect(float setting, TSurfaceSize output, int pictureWidth, int pictureHeight,
                                    int sampleAspectNum, int sampleAspectDen);

// The rectangle of that aspect in the output area: the full height and a width rounded to the
// nearest even number, or where that is too wide, the full width and a matching even height;
// centred, then moved by the offsets. Empty when nothing can be drawn (no output area, no aspect,
// a rectangle without pixels).
std::optional<TSurfaceRect> DisplayRect(TSurfaceSize output, double aspect, int left = 0, int top = 0);

}  // namespace zarvex
