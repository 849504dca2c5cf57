/*
 * Keeps all twenty named colours in one static array with the standard ones first, so the standard
 * list is a prefix span of the full list.
 */
#include "editing/mark_colours.h"

namespace zarvex {
namespace {

constexpr TNamedColour kColours[] = {
    {"black", 0x000000},       {"maroon", 0x800000},   {"green", 0x008000}, {"olive", 0x808000},
    {"navy", 0x000080},        {"purple", 0x800080},   {"teal", 0x008080},  {"gray", 0x808080},
    {"silver", 0xC0C0C0},      {"red", 0xFF0000},      {"lime", 0x00FF00},  {"yellow", 0xFFFF00},
    {"blue", 0x0000FF},        {"fuchsia", 0xFF00FF},  {"aqua", 0x00FFFF},  {"white", 0xFFFFFF},
    {"money green", 0xC0DCC0}, {"sky blue", 0xA6CAF0}, {"cream", 0xFFFBF0}, {"medium gray", 0xA4A0A0},
};
// The first kStandard entries are the standard colours and the rest are the extended ones; this
// count must move with any entry added ahead of them.
constexpr std::size_t kStandard = 16;

}  // namespace

std::span<const TNamedColour> StandardColours() {
    return std::span(kColours).first(kStandard);
}

std::span<const TNamedColour> MarkColours() {
    return kColours;
}

}  // namespace zarvex
