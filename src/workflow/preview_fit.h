#pragma once

namespace zarvex {

struct TFitRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TFitRect&) const = default;
};

// Where a picture of bitmapWidth x bitmapHeight goes in an image of imageWidth x imageHeight:
// scaled to fit, centred, keeping its shape. The margins are rounded to the nearest pixel, ties to
// even. Sizes must be above 0.
TFitRect FitPreview(int bitmapWidth, int bitmapHeight, int imageWidth, int imageHeight);

}  // namespace zarvex
