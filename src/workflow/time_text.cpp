/*
 * Turns microsecond and second counts into clock text for the dialogs' time boxes and labels.
 */
#include "workflow/time_text.h"

#include <cstdio>

namespace zarvex {

std::string TimeTextMs(std::int64_t microseconds) {
    const std::int64_t seconds = microseconds / 1000000;
    // The part below one second becomes milliseconds, truncated. For example, 1,234,567 µs gives 1
    // s and 234 ms, shown as "00:00:01.234". "%.2lld" pads to at least two digits, so hours can
    // grow beyond two.
    const std::int64_t milliseconds = microseconds % 1000000 * 1000 / 1000000;
    char text[64];
    std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld.%.3lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(milliseconds));
    return text;
}

std::string TimeTextSec(std::int64_t seconds) {
    // Negative input is shown as zero, and hours are not padded: 3725 gives "1:02:05".
    if (seconds < 0) seconds = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace zarvex
