#pragma once

#include <span>
#include <string_view>

namespace zarvex {

// A preset shipped with the program: name=value lines, applied as a preset file would be.
struct TBuiltinPreset {
    std::string_view Name;
    std::string_view Text;
};

std::span<const TBuiltinPreset> BuiltinPresets();

}  // namespace zarvex
