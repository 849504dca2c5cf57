#pragma once

#include <cstdint>
#include <string>

namespace zarvex {

// "hh:mm:ss.mmm" of a time in microseconds, the engine's own time text; hours above 99 keep all
// their digits.
std::string TimeTextMs(std::int64_t microseconds);

// "h:mm:ss" of a count of seconds, the hours unpadded; a negative count shows as 0.
std::string TimeTextSec(std::int64_t seconds);

}  // namespace zarvex
