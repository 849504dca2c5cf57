#include "editing/color_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "editing/effect_ranges.h"

namespace zarvex {
namespace {

using TByteTable = std::array<std::uint8_t, 256>;

std::uint8_t ClampByte(std::int64_t value) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// Round is to the nearest integer with ties to even: llrint in the default rounding mode.
TByteTable ContrastTable(int contrast) {
    const int c = std::min(ContrastRange.Clamp(contrast), 99);  // 100 would divide by cos(pi / 2)
    // The rounded constant 0.015708 for the softening side is the one the effect was tuned with.
    const double factor = c > 0 ? 1.0 / std::cos(c * std::numbers::pi / 200.0) : std::cos(c * 0.015708);
    TByteTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = ClampByte(std::llrint((i - 170) * factor + 170));
    return table;
}

// The brightness gain composed with the contrast table.
TByteTable BrightnessTable(int brightness, const TByteTable& contrast) {
    const int b = BrightnessRange.Clamp(brightness);
    TByteTable table;
    for (int j = 0; j < 256; ++j) {
        const int level = (256 - b + b * j) / 256;  // truncated towards zero: -256 gives -1
        table[j] = contrast[ClampByte(level)];
    }
    return table;
}

TByteTable ExposureTable(float exposure) {
    const double x =
        std::isfinite(exposure) ? std::clamp<double>(exposure, ExposureRange.Min, ExposureRange.Max) : 0.0;
    TByteTable table;
    for (int i = 0; i < 256; ++i) {
        const double t = (i / -128.0) * (x / 128.0);
        const std::int64_t k = std::llrint((1.0 - std::exp(t)) * 256.0);
        // The magnitude is truncated before the sign is applied.
        const std::int64_t level = x >= 0 ? i + (k * (255 - i)) / 256 : i - ((-k) * (255 - i)) / 256;
        table[i] = ClampByte(level);
    }
    return table;
}

// The per-pixel tables of the colour pass. A byte v of a pixel whose bytes sum to n becomes
// Out[Grey[n] + Weight[v] + kOffset].
struct TColorPass {
    // Grey[n] + Weight[v] lies within -257..767 for every saturation of the range.
    static constexpr int kOffset = 512;
    std::array<std::int16_t, 256> Weight;
    std::array<std::int16_t, 768> Grey;
    std::array<std::uint8_t, 1280> Out;

    TColorPass(int brightness, int contrast, int saturation, const TByteTable* after) {
        const int s = SaturationRange.Clamp(saturation);
        for (int i = 0; i < 256; ++i)
            Weight[i] = static_cast<std::int16_t>((s * (i + 1)) / 256);
        for (int n = 0; n < 768; ++n)
            Grey[n] = static_cast<std::int16_t>(n / 3 - Weight[n / 3]);
        const TByteTable level = BrightnessTable(brightness, ContrastTable(contrast));
        for (int k = 0; k < static_cast<int>(Out.size()); ++k) {
            const std::uint8_t v = level[ClampByte(k - kOffset)];
            Out[k] = after ? (*after)[v] : v;
        }
    }

    void Run(TBgrView frame) const {
        for (int y = 0; y < frame.Height; ++y) {
            std::uint8_t* p = frame.Row(y);
            for (int x = 0; x < frame.Width; ++x, p += 3) {
                const int m = Grey[p[0] + p[1] + p[2]] + kOffset;
                p[0] = Out[m + Weight[p[0]]];
                p[1] = Out[m + Weight[p[1]]];
                p[2] = Out[m + Weight[p[2]]];
            }
        }
    }
};

}  // namespace

void ApplyColorEffects(TBgrView frame, int brightness, int contrast, int saturation) {
    TColorPass(brightness, contrast, saturation, nullptr).Run(frame);
}

void ApplyExposure(TBgrView frame, float exposure) {
    const TByteTable table = ExposureTable(exposure);
    const int bytes = frame.Width * 3;
    for (int y = 0; y < frame.Height; ++y) {
        std::uint8_t* p = frame.Row(y);
        for (int i = 0; i < bytes; ++i)
            p[i] = table[p[i]];
    }
}

void ApplyColorEffectsAndExposure(TBgrView frame, int brightness, int contrast, int saturation,
                                  float exposure) {
    const TByteTable table = ExposureTable(exposure);
    TColorPass(brightness, contrast, saturation, &table).Run(frame);
}

}  // namespace zarvex
