#pragma once

// The named colours a text mark can take: the effects dialog's colour box lists them, the command
// line's --text-colour takes their names.

#include <cstdint>
#include <span>
#include <string_view>

namespace zarvex {

struct TNamedColour {
    std::string_view Name;
    std::uint32_t Colour;  // 0xRRGGBB
};

// The sixteen standard colours, black first.
std::span<const TNamedColour> StandardColours();
// The standard colours followed by the four extended ones (money green, sky blue, cream, medium gray).
std::span<const TNamedColour> MarkColours();

}  // namespace zarvex
