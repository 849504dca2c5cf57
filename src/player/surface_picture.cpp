/*
 * Builds an all-black picture whose rows are packed tightly, four bytes to a pixel; for example, 3
 * x 2 gives stride 12 and 24 bytes.
 */
#include "player/surface_picture.h"

#include <algorithm>

namespace zarvex {

TSurfacePicture BlackPicture(int width, int height) {
    TSurfacePicture picture;
    picture.Width = std::max(width, 0);
    picture.Height = std::max(height, 0);
    picture.Stride = picture.Width * 4;
    picture.Bits.resize(static_cast<std::size_t>(picture.Stride) * picture.Height);
    for (int y = 0; y < picture.Height; ++y)
        std::fill_n(PictureRow(picture, y), picture.Width, kSurfaceBlack);
    return picture;
}

}  // namespace zarvex
