/*
 * Converts palette colours to studio-range YUV with alpha, using fixed point, and blends bitmap
 * subtitles into 4:2:0 pictures. RgbaToYuva runs when the palettes are converted. BlendSubtitle
 * then looks up each pixel's palette entry and blends luma pixel by pixel and chroma per 2 x 2
 * block. Both go through BlendValue, which divides by 255 times the number of values summed.
 */
#include "player/subtitle_blend.h"

#include <algorithm>

namespace zarvex {

namespace {

// The coefficients carry 10 fractional bits, so 1.0 is 1024.
constexpr int kScaleBits = 10;
constexpr int kOneHalf = 1 << (kScaleBits - 1);

// This rounds to nearest for the positive arguments used here; for example, Fixed(0.5) is 512.
constexpr int Fixed(double x) {
    return static_cast<int>(x * (1 << kScaleBits) + 0.5);
}

// Studio range: 219 steps of luma and 224 of chroma for 255 of each primary.
constexpr double kLuma = 219.0 / 255.0;
constexpr double kChroma = 224.0 / 255.0;

std::uint8_t Clamp8(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

TYuva RgbaToYuva(std::uint32_t argb) {
    const int a = static_cast<int>(argb >> 24);
    const int r = static_cast<int>((argb >> 16) & 0xff);
    const int g = static_cast<int>((argb >> 8) & 0xff);
    const int b = static_cast<int>(argb & 0xff);
    // The offset of 16 is added in fixed point. Black gives (512 + 16384) >> 10 = 16. For white
    // the coefficients sum to 879, and 879 * 255 with the offsets gives 235.
    const int y = (Fixed(0.29900 * kLuma) * r + Fixed(0.58700 * kLuma) * g + Fixed(0.11400 * kLuma) * b +
                   (kOneHalf + (16 << kScaleBits))) >>
                  kScaleBits;
    // Adding kOneHalf - 1 rounds exact halves down, and 128 re-centres chroma. For grey the three
    // coefficients cancel (-152 - 298 + 450), which gives 128.
    const int u = ((-Fixed(0.16874 * kChroma) * r - Fixed(0.33126 * kChroma) * g +
                    Fixed(0.50000 * kChroma) * b + kOneHalf - 1) >>
                   kScaleBits) +
                  128;
    const int v = ((Fixed(0.50000 * kChroma) * r - Fixed(0.41869 * kChroma) * g -
                    Fixed(0.08131 * kChroma) * b + kOneHalf - 1) >>
                   kScaleBits) +
                  128;
    // Alpha passes through unchanged. The clamp keeps any rounding inside a byte.
    return {Clamp8(y), Clamp8(u), Clamp8(v), static_cast<std::uint8_t>(a)};
}

int BlendValue(int old, int sum, int alpha, int shift) {
    // For example, old 100 and sum 200 give 200 at alpha 255 and 100 at alpha 0, with shift 0. The
    // division truncates.
    return ((old << shift) * (255 - alpha) + sum * alpha) / (255 << shift);
}

void BlendSubtitle(AVFrame& picture, const TSubtitleBitmap& bitmap) {
    if (!bitmap.Indexes || !bitmap.Palette) return;
    // Only the loop bounds are clipped. colour() still indexes from the rectangle's own corner, so
    // rows and columns cut off the edge are simply skipped.
    const int left = std::max(bitmap.Left, 0);
    const int top = std::max(bitmap.Top, 0);
    const int right = std::min(bitmap.Left + bitmap.Width, picture.width);
    const int bottom = std::min(bitmap.Top + bitmap.Height, picture.height);
    if (left >= right || top >= bottom) return;
    const std::array<TYuva, 256>& palette = *bitmap.Palette;
    const auto colour = [&](int x, int y) -> const TYuva& {
        return palette[bitmap.Indexes[static_cast<std::ptrdiff_t>(y - bitmap.Top) * bitmap.Stride +
                                      (x - bitmap.Left)]];
    };
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* luma = picture.data[0] + static_cast<std::ptrdiff_t>(y) * picture.linesize[0];
        for (int x = left; x < right; ++x) {
            const TYuva& c = colour(x, y);
            luma[x] = static_cast<std::uint8_t>(BlendValue(luma[x], c.Y, c.A, 0));
        }
    }
    // Each chroma row covers two luma rows. Starting at top / 2 takes in a block whose upper row
    // lies above the rectangle: with top 3, block 1 counts only row 3.
    for (int blockY = top / 2; blockY * 2 < bottom; ++blockY) {
        std::uint8_t* u = picture.data[1] + static_cast<std::ptrdiff_t>(blockY) * picture.linesize[1];
        std::uint8_t* v = picture.data[2] + static_cast<std::ptrdiff_t>(blockY) * picture.linesize[2];
        const int y0 = std::max(blockY * 2, top);
        const int y1 = std::min(blockY * 2 + 2, bottom);
        for (int blockX = left / 2; blockX * 2 < right; ++blockX) {
            const int x0 = std::max(blockX * 2, left);
            const int x1 = std::min(blockX * 2 + 2, right);
            int count = 0, sumU = 0, sumV = 0, sumA = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const TYuva& c = colour(x, y);
                    sumU += c.U;
                    sumV += c.V;
                    sumA += c.A;
                    ++count;
                }
            }
            // count can only be 1, 2 or 4. sumA >> 2 divides by 4 whatever the count, so a single
            // covered pixel at alpha 255 blends its block at alpha 63.
            const int shift = count == 4 ? 2 : count == 2 ? 1 : 0;
            u[blockX] = static_cast<std::uint8_t>(BlendValue(u[blockX], sumU, sumA >> 2, shift));
            v[blockX] = static_cast<std::uint8_t>(BlendValue(v[blockX], sumV, sumA >> 2, shift));
        }
    }
}

}  // namespace zarvex
