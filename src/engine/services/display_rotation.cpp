/*
 * Derives a clockwise display rotation in quarter turns from a stream's display-matrix side data.
 */
#include "engine/services/display_rotation.h"

#include <cmath>
#include <cstdint>

extern "C" {
#include <libavutil/display.h>
}

namespace zarvex {

int DisplayRotation(const AVStream* stream) {
    std::size_t size = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The matrix has 3x3 int32 entries; shorter side data is ignored.
    if (!matrix || size < 9 * sizeof(std::int32_t)) return 0;
    // The matrix turns the picture counterclockwise by this angle.
    const double counterclockwise = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    if (!std::isfinite(counterclockwise)) return 0;
    const long quarters = std::lround(-counterclockwise / 90.0);
    // Example: -90 counterclockwise gives 1 quarter, so 90. Then 90 gives -1, and (-1 % 4 + 4) % 4
    // is 3, so 270.
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

}  // namespace zarvex
