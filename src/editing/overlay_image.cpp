/*
 * Blends or multiplies an image onto a frame byte by byte, clipped at the frame's right and bottom
 * edges.
 */
#include "editing/overlay_image.h"

#include <cstdint>

#include "editing/effect_ranges.h"

namespace zarvex {

void OverlayImage(TBgrView frame, const TBgrView& image, int x, int y, int style, int alpha) {
    if (x < 0 || y < 0) return;
    // 64-bit sums: a position near the int limit must not wrap round into the frame.
    const std::int64_t rows =
        std::int64_t{y} + image.Height < frame.Height ? image.Height : std::int64_t{frame.Height} - y;
    const std::int64_t columns =
        std::int64_t{x} + image.Width < frame.Width ? image.Width : std::int64_t{frame.Width} - x;
    if (rows <= 0 || columns <= 0) return;
    const int bytes = static_cast<int>(columns) * 3;
    const unsigned a = static_cast<unsigned>(ImageAlphaRange.Clamp(alpha));
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* out = frame.Row(y + row) + std::ptrdiff_t{x} * 3;
        const std::uint8_t* in = image.Row(row);
        if (style == 1) {
            for (int i = 0; i < bytes; ++i)
                out[i] = static_cast<std::uint8_t>(((256 - a) * out[i] + a * in[i]) >> 8);
        } else {
            for (int i = 0; i < bytes; ++i)
                out[i] = static_cast<std::uint8_t>(out[i] * in[i] / 255);
        }
    }
}

}  // namespace zarvex
