#pragma once

// Bitmap subtitles blended into a picture of planar YUV 4:2:0.

#include <array>
#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace zarvex {

// A palette colour in studio-range Y, U, V (ITU-R BT.601) with its alpha.
struct TYuva {
    std::uint8_t Y = 16;
    std::uint8_t U = 128;
    std::uint8_t V = 128;
    std::uint8_t A = 0;
    bool operator==(const TYuva&) const = default;
};

// A palette entry as the decoders give it (0xAARRGGBB) in Y, U, V and alpha, with 10-bit fixed
// point arithmetic.
TYuva RgbaToYuva(std::uint32_t argb);

// One rectangle of a bitmap subtitle: a palette index per pixel, rows stride bytes apart.
struct TSubtitleBitmap {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    const std::uint8_t* Indexes = nullptr;
    int Stride = 0;
    const std::array<TYuva, 256>* Palette = nullptr;
};

// An old value o and a new value n at alpha a (0..255), n being the sum of 2^shift values:
// ((o << shift) * (255 - a) + n * a) / (255 << shift).
int BlendValue(int old, int sum, int alpha, int shift);

// Blends the rectangle, clipped to the picture, into the picture. Luma per pixel. Chroma per 2 x 2
// block of luma pixels from the sum of the block's values (1, 2 or 4 of them, fewer where the
// rectangle ends inside a block) with a quarter of their alphas' sum.
void BlendSubtitle(AVFrame& picture, const TSubtitleBitmap& bitmap);

}  // namespace zarvex
