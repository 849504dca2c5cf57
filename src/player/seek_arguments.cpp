/*
 * Turns the arguments of Seek and SeekRelative into a TSeekTarget, and derives from its hint the
 * window the seek may land in. Absolute seeks are clamped to the duration and shifted by the start
 * time. Relative seeks start from the master clock or from the byte position. SeekWindow then
 * bounds one side of the window according to the hint's sign.
 */
#include "player/seek_arguments.h"

#include <algorithm>
#include <limits>

extern "C" {
#include <libavformat/avformat.h>
}

namespace zarvex {

namespace {

// This mask keeps the four flag bits 1, 2, 4 and 8 and drops any other bits the caller passes.
constexpr int kSeekFlagBits = 15;

}  // namespace

TSeekTarget SeekTarget(int flags, std::int64_t position, std::int64_t duration, std::int64_t startTime) {
    TSeekTarget seek;
    seek.Flags = flags & kSeekFlagBits;
    // With hint 1, SeekWindow sets Min to Target + 1. With hint 0 the window stays open on both
    // sides.
    seek.Hint = position <= 0 ? 1 : 0;
    if (seek.Flags & AVSEEK_FLAG_BYTE) {
        seek.Target = position;
        return seek;
    }
    // An unknown duration (-1) is no limit.
    if (duration >= 0) position = std::min(position, duration);
    // For example, position 5'000'000 with duration 3'000'000 and startTime 1'000'000 gives Target
    // 4'000'000.
    seek.Target = position + startTime;
    return seek;
}

TSeekTarget RelativeSeekTarget(int flags, double seconds, double masterClock, std::int64_t bytePosition,
                               std::int64_t bitRate) {
    TSeekTarget seek;
    seek.Flags = flags & kSeekFlagBits;
    if (seek.Flags & AVSEEK_FLAG_BYTE) {
        // bitRate is in bits per second. For example, 1'440'000 gives 180'000 bytes a second, so
        // 2.5 seconds moves 450'000 bytes.
        const double bytesPerSecond = bitRate > 0 ? bitRate / 8.0 : 180'000.0;
        const auto increment = static_cast<std::int64_t>(seconds * bytesPerSecond);
        seek.Target = bytePosition + increment;
        seek.Hint = increment;
    } else {
        // masterClock is in seconds. For example, 12.0 + 3.5 gives a Target of 15'500'000
        // microseconds and a Hint of 3'500'000.
        seek.Target = static_cast<std::int64_t>((masterClock + seconds) * AV_TIME_BASE);
        seek.Hint = static_cast<std::int64_t>(seconds * AV_TIME_BASE);
    }
    return seek;
}

TSeekWindow SeekWindow(const TSeekTarget& seek) {
    TSeekWindow window{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    // The starting point is Target - Hint, so a forward move must land at least 2 past where it
    // began. For example, Target 10'000'000 with Hint 3'000'000 gives Min 7'000'002.
    if (seek.Hint > 0) window.Min = seek.Target - seek.Hint + 2;
    if (seek.Hint < 0) window.Max = seek.Target - seek.Hint - 2;
    return window;
}

}  // namespace zarvex
