#pragma once

#include <optional>
#include <string_view>

namespace zarvex {

// How the job builder reads the texts of the "para" settings.

// A whole number: decimal digits with an optional sign and nothing else, within int.
std::optional<int> WholeValue(std::string_view text);

// A whole number or a decimal number with a point (an exponent allowed, as the audio bit rate
// editor accepts); infinities and NaN are not numbers.
std::optional<double> NumericValue(std::string_view text);

// A kbit/s text in bit/s, rounded to the nearest bit so that "12.2" gives 12200 (not 12199);
// none unless the text is numeric and the result is above 0 and fits an int.
std::optional<int> KbitTextToBits(std::string_view text);

// The engine volume scale of a "paraVolume" text: none for "256" (unchanged), else the whole
// number. Any other text throws std::invalid_argument "'<text>' is not a valid integer value",
// which stops the conversion at that row.
std::optional<int> VolumeScale(std::string_view text);

}  // namespace zarvex
