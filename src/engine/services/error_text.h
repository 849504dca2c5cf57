#pragma once

#include <string>
#include <string_view>

namespace zarvex {

// prefix + ": " + the text of a library error code ("Error number %d occurred" when unknown).
std::string ErrorText(std::string_view prefix, int code);

// The text alone.
std::string ErrorMessage(int code);

}  // namespace zarvex
