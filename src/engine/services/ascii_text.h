#pragma once

#include <string>
#include <string_view>

namespace zarvex {

// Letter case and blanks of names, keys, option values and entries: ASCII only, so that a UTF-8
// file name or caption is never altered byte-wise and nothing depends on the locale.

std::string AsciiLowerCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Blanks are the space and the control characters (tab, line breaks, ...), removed from both
// ends or from one.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimBlanksLeft(std::string_view text);
std::string_view TrimBlanksRight(std::string_view text);

}  // namespace zarvex
