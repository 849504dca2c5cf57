#pragma once

// Helpers for the surface's 32-bit pictures (0xffRRGGBB in native byte order).

#include <cstdint>

#include "player/video_surface.h"

namespace zarvex {

inline constexpr std::uint32_t kSurfaceBlack = 0xff000000u;
inline constexpr std::uint32_t kSurfaceWhite = 0xffffffffu;

// A picture of the size (negative sizes count as 0), every pixel black.
TSurfacePicture BlackPicture(int width, int height);

inline std::uint32_t* PictureRow(TSurfacePicture& picture, int y) {
    return reinterpret_cast<std::uint32_t*>(picture.Bits.data() +
                                            static_cast<std::size_t>(y) * picture.Stride);
}

inline std::uint32_t PixelAt(const TSurfacePicture& picture, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(picture.Bits.data() +
                                                  static_cast<std::size_t>(y) * picture.Stride)[x];
}

}  // namespace zarvex
