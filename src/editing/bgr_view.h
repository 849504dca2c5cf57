#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/services/bgr_image.h"

namespace zarvex {

// A 24-bit picture to paint on, bytes blue, green, red, reached row by row. Stride is the address
// of row 1 minus that of row 0: negative for a picture stored bottom-up. The view owns nothing.
struct TBgrView {
    std::uint8_t* Row0 = nullptr;
    std::ptrdiff_t Stride = 0;
    int Width = 0;
    int Height = 0;

    std::uint8_t* Row(int y) const { return Row0 + static_cast<std::ptrdiff_t>(y) * Stride; }
};

inline TBgrView ViewOf(TBgrImage& image) {
    return {image.Bits(), image.Stride(), image.Width(), image.Height()};
}

}  // namespace zarvex
