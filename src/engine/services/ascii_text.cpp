/*
 * ASCII-only case folding, comparison and blank trimming; all of them work bytewise and ignore the
 * locale.
 */
#include "engine/services/ascii_text.h"

#include <algorithm>

namespace zarvex {

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c) {
    // Every byte up to 0x20 counts as a blank. The unsigned cast keeps UTF-8 bytes, 0x80 and
    // above, from counting as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal returns false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view TrimBlanks(std::string_view text) {
    // Returns a view into the caller's text, so that text must outlive the result.
    return TrimBlanksRight(TrimBlanksLeft(text));
}

std::string_view TrimBlanksLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimBlanksRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace zarvex
