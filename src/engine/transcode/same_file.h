#pragma once

#include <string>

namespace zarvex {

// Whether the two names lead to the same file on disk (links and relative names included);
// false when either does not exist.
bool IsSameFile(const std::string& first, const std::string& second);

}  // namespace zarvex
