#pragma once

namespace zarvex {

struct TFitRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
    int Right() const { return X + Width; }
    int Bottom() const { return Y + Height; }
    bool operator==(const TFitRect&) const = default;
};

// Where a picture of bitmapWidth x bitmapHeight goes in an image of imageWidth x imageHeight
// (the progress window's and the crop window's previews): scaled to fit, centred, keeping its
// shape. The margins are rounded to the nearest pixel, ties to even. An empty rectangle when any
// size is 0 or less: nothing is drawn.
TFitRect FitRect(int bitmapWidth, int bitmapHeight, int imageWidth, int imageHeight);

}  // namespace zarvex
