#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/ascii_text.h"

namespace zarvex {

// Decimal integers and numbers of option values, blanks around them allowed. A malformed value
// raises FFmpegException "'%s' is not a valid integer value" / "... floating point value".
int ParseInteger(std::string_view text);
std::int64_t ParseInteger64(std::string_view text);
double ParseFloat(std::string_view text);

// The number at the start of text, as the C library's strtod reads it but independent of the
// locale (the GUI may set one with a decimal comma); 0 when there is none. used receives the
// number of characters read.
double LeadingFloat(std::string_view text, std::size_t& used);

// Flags are on for any value other than "0".
inline bool IsFlagOn(std::string_view value) {
    return value != "0";
}

// The libraries' date parser, in microseconds. kind is "duration" or "date"; a rejected value
// raises FFmpegException naming the kind, the option and the value.
std::int64_t ParseTimeValue(std::string_view kind, std::string_view optionName, const std::string& value);

}  // namespace zarvex
