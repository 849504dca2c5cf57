#pragma once

#include <cstdint>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace zarvex {

// "Stream #N[0xid](lang), tb: <codec description>[, PAR a:b DAR c:d][, rates][, StartTime: s.us],
// Duration: hh:mm:ss.mmm".
std::string StreamLine(const AVFormatContext* context, int index);

// ", 25 fps", ", 29.97 fps", ", 90k tbn": two decimals only when the value has a fraction, thousands
// as "k" when whole; nothing for a rate with a zero term.
std::string RateText(AVRational rate, const char* label);
// The number of RateText alone: "25", "29.97", "90k"; empty for a rate with a zero term.
std::string RateNumberText(AVRational rate);

// "s.uuuuuu" from microseconds, with one sign in front of negative values ("-0.021333").
std::string SecondsText(std::int64_t microseconds);

}  // namespace zarvex
