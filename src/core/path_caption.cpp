/*
 * Looks up the window's rule, counts UTF-8 lead bytes to measure the path, and cuts at a character
 * boundary before adding "..", extension and blanks.
 */
#include "core/path_caption.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace zarvex {

namespace {

struct TCaptionRule {
    TPathCaption Where;
    std::size_t WholeUpTo;  // characters shown whole
    std::size_t Kept;       // characters kept in front of ".."
    const char* Trailing;
};

constexpr TCaptionRule kRules[] = {
    {TPathCaption::FileInformation, 45, 40, "  "},
    {TPathCaption::ProgressFile, 50, 44, ""},
    {TPathCaption::TrimSource, 50, 44, "  "},
    {TPathCaption::CropSource, 50, 44, "  "},
    {TPathCaption::EffectsTitle, 55, 50, "  "},
};

bool StartsCharacter(char byte) {
    // UTF-8 continuation bytes are 10xxxxxx; any other byte starts a character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The byte length of the first count characters.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the lead byte of character number count, counted from zero; for "aéb" and count
        // 2 that is byte 3.
        if (StartsCharacter(text[i]) && characters++ == count) return i;
    }
    return text.size();
}

std::string Extension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash is in a folder name, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

}  // namespace

std::string ShortPathCaption(const std::string& path, TPathCaption where) {
    const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                   [where](const TCaptionRule& r) { return r.Where == where; });
    // A 60-character path for ProgressFile exceeds 50, so 44 characters, "..", and its extension
    // remain, without trailing blanks.
    if (CharacterCount(path) <= rule->WholeUpTo) return path;
    return path.substr(0, PrefixBytes(path, rule->Kept)) + ".." + Extension(path) + rule->Trailing;
}

}  // namespace zarvex
