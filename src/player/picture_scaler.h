#pragma once

#include "engine/services/ff_ptr.h"
#include "player/video_surface.h"

namespace zarvex {

// Scales a picture straight to the size of its display rectangle, in the 32-bit pixels the surface
// paints without converting (0xffRRGGBB), with one scaler kept while the sizes stay.
class TPictureScaler {
public:
    // An empty picture (0 x 0) when the picture cannot be scaled.
    TSurfacePicture Scale(const AVFrame& picture, int width, int height);

private:
    SwsContextPtr scaler_;
};

}  // namespace zarvex
