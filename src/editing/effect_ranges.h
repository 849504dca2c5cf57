#pragma once

#include <algorithm>
#include <string_view>

namespace zarvex {

// The ranges of the colour corrections and of the image mark's values, with their neutral values
// (the ones a new file-list row gets). The frame routines clamp what they are given to these, and
// the command line refuses anything outside them.
struct TEffectRange {
    std::string_view Name;
    int Min;
    int Max;
    int Neutral;

    int Clamp(int value) const { return std::clamp(value, Min, Max); }
};

inline constexpr TEffectRange BrightnessRange{"Brightness", 0, 512, 255};
inline constexpr TEffectRange ContrastRange{"Contrast", -100, 100, 0};
inline constexpr TEffectRange SaturationRange{"Saturation", 0, 512, 255};
inline constexpr TEffectRange ExposureRange{"Exposure", -255, 512, 0};
inline constexpr TEffectRange ImageAlphaRange{"Image alpha", 0, 255, 168};
inline constexpr TEffectRange PositionRange{"Position", 0, 100, 0};  // percent of the frame

}  // namespace zarvex
