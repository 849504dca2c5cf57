#pragma once

#include <string>
#include <string_view>

namespace zarvex {

// Letter case of names, keys and codec entries: ASCII only, so that a UTF-8 file name or caption
// is never altered byte-wise and the result does not depend on the locale.
std::string AsciiLowerCase(std::string_view text);

}  // namespace zarvex
