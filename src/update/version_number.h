#pragma once

// Version texts compared as the decimal numbers they are written as (" 3.300 ", "3.400"), read
// the same under every locale. Qt-free.

#include <optional>
#include <string_view>

namespace zarvex {

// The number a version text holds, blanks around it allowed; nothing for any other text
// (empty, "error", "3.4beta", a decimal comma).
std::optional<double> VersionNumber(std::string_view text);

// Whether the feed's version is a number above the running one's; false when either is not a
// number.
bool IsNewerVersion(std::string_view newest, std::string_view running);

}  // namespace zarvex
