/*
 * Computes the largest centred rectangle with the bitmap's shape that fits inside the image.
 */
#include "editing/fit_rect.h"

#include <cmath>

namespace zarvex {

TFitRect FitRect(int bitmapWidth, int bitmapHeight, int imageWidth, int imageHeight) {
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || imageWidth <= 0 || imageHeight <= 0) return {};
    const double a = static_cast<double>(bitmapWidth) / imageWidth;
    const double b = static_cast<double>(bitmapHeight) / imageHeight;
    // When a is at least b, the width limits the fit: the picture takes the full image width, with
    // margins at top and bottom. Example: 1920 x 1080 into 370 x 253 gives a 5.189 and a height of
    // 208.125, so the margin is 22.44 rounded to 22.
    if (a >= b) {
        const int margin = static_cast<int>(std::nearbyint((imageHeight - bitmapHeight / a) / 2));
        return {0, margin, imageWidth, imageHeight - 2 * margin};
    }
    const int margin = static_cast<int>(std::nearbyint((imageWidth - bitmapWidth / b) / 2));
    return {margin, 0, imageWidth - 2 * margin, imageHeight};
}

}  // namespace zarvex
