/*
 * Works out where a picture goes on the video surface. It picks the surface's size: the screen's
 * when one is set, else the picture's size made even, else a fallback. It finds the picture's
 * display aspect from the setting, the output area or the sample aspect. It then fits the largest
 * even-sized rectangle of that aspect, centred, into the output.
 */
#include "player/display_geometry.h"

#include <cmath>

namespace zarvex {

namespace {

constexpr TSurfaceSize kFallbackSize{640, 480};

// Rounded to the nearest (ties to even), then down to an even number.
int EvenRound(double value) {
    // For example, 6.5 rounds to 6 and stays 6; 7.4 rounds to 7, then drops to 6.
    return static_cast<int>(std::lrint(value)) & ~1;
}

}  // namespace

TSurfaceSize PreferredSurfaceSize(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight) {
    if (screenWidth > 0) return {screenWidth, screenHeight};
    // For example, 1281 x 721 becomes 1280 x 720.
    const TSurfaceSize even{pictureWidth & ~1, pictureHeight & ~1};
    if (even.Width > 0 && even.Height > 0) return even;
    return kFallbackSize;
}

std::optional<double> DisplayAspect(float setting, TSurfaceSize output, int pictureWidth, int pictureHeight,
                                    int sampleAspectNum, int sampleAspectDen) {
    // A negative setting with an unknown output size falls through to the picture's own aspect.
    if (setting < 0 && output.Width > 0 && output.Height > 0)
        return static_cast<double>(output.Width) / output.Height;
    if (setting > 0) return setting;
    if (pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    const double sampleAspect = sampleAspectNum > 0 && sampleAspectDen > 0
                                    ? static_cast<double>(sampleAspectNum) / sampleAspectDen
                                    : 1.0;
    return sampleAspect * pictureWidth / pictureHeight;
}

std::optional<TSurfaceRect> DisplayRect(TSurfaceSize output, double aspect, int left, int top) {
    if (output.Width <= 0 || output.Height <= 0 || !(aspect > 0) || !std::isfinite(aspect))
        return std::nullopt;
    int height = output.Height;
    // For example, on a 1280 x 720 output, aspect 2.0 asks 1440 wide, which is too wide, so it
    // gives 1280 x 640 at (0, 40). Aspect 4/3 gives 960 x 720 at (160, 0).
    int width = EvenRound(height * aspect);
    if (width > output.Width) {
        width = output.Width;
        height = EvenRound(width / aspect);
    }
    if (width <= 0 || height <= 0) return std::nullopt;
    return TSurfaceRect{(output.Width - width) / 2 + left, (output.Height - height) / 2 + top, width, height};
}

}  // namespace zarvex
