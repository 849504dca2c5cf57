/*
 * Microsecond times use the engine's formatter; second counts are split here.
 */
#include "core/time_text.h"

#include "engine/services/text_functions.h"

namespace zarvex {

std::string TimeTextMs(std::int64_t microseconds) {
    return TimeText(microseconds);
}

std::string TimeTextSec(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 seconds gives 1:02:05; %.2lld pads minutes and seconds to two digits.
    return FormatText("%lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

}  // namespace zarvex
