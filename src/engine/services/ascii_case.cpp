/*
 * Lowercases only ASCII letters A to Z and copies every other byte unchanged.
 */
#include "engine/services/ascii_case.h"

namespace zarvex {

std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace zarvex
