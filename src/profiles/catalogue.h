#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zarvex {

// One group of the profile catalogue: the caption of its group row and its profiles' captions
// in position order.
struct TCatalogueGroup {
    std::string_view Caption;
    std::span<const std::string_view> Profiles;
};

inline constexpr int CatalogueGroupCount = 28;

// The device and format catalogue, in group-number order. Captions are compared character for
// character when a stored "FormatName" is looked up, so their misspellings are part of them.
std::span<const TCatalogueGroup> CatalogueGroups();

// A profile is known by group x 100 + position (both from 0): 2201 is the second DVD profile.
constexpr int ProfileCode(int group, int position) {
    return group * 100 + position;
}

// Every profile code of the catalogue, in catalogue order.
std::vector<int> CatalogueProfileCodes();

// The caption of a catalogue profile; none for a code that names no profile.
std::optional<std::string_view> ProfileCaption(int code);

// "formatInfo" + code: the profile's section in the settings file and in the profile file.
std::string ProfileSection(int code);

}  // namespace zarvex
