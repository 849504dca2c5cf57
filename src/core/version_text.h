#pragma once

#include <string>

namespace zarvex {

// " major.minor" followed directly by release and build: 3.3.0.0 gives " 3.300 ",
// 10.0.12.3 gives " 10.0123 ". The update check compares this text as a number.
std::string FormatVersionText(int major, int minor, int release, int build);

// The program's own version, as set in the build.
std::string GetVersionText();

}  // namespace zarvex
