#pragma once

// What Seek and SeekRelative ask the demux thread for, and the window the demux thread allows.
// Flags are the libraries' seek flags (backward 1, byte 2, any 4, frame 8); only those four bits
// travel.

#include <cstdint>

namespace zarvex {

struct TSeekTarget {
    std::int64_t Target = 0;  // microseconds on the file's time line, or a byte offset
    std::int64_t Hint = 0;    // how far the caller meant to move; shapes the window
    int Flags = 0;
    bool operator==(const TSeekTarget&) const = default;
};

// Seek: a position in microseconds from the file's start is limited to the duration (when known)
// and moved onto the file's time line; with the byte flag it is a byte offset, passed on as it is.
// The hint is 1 for a position of 0 or less, else 0.
TSeekTarget SeekTarget(int flags, std::int64_t position, std::int64_t duration, std::int64_t startTime);

// SeekRelative: seconds from the master clock (seconds on the file's time line), or with the byte
// flag from the current byte position at the file's bit rate (180,000 bytes a second when unknown).
TSeekTarget RelativeSeekTarget(int flags, double seconds, double masterClock, std::int64_t bytePosition,
                               std::int64_t bitRate);

struct TSeekWindow {
    std::int64_t Min = 0;
    std::int64_t Max = 0;
    bool operator==(const TSeekWindow&) const = default;
};

// Where the seek may land: forward moves (hint above 0) land past the starting point, backward moves
// before it; no hint, anywhere.
TSeekWindow SeekWindow(const TSeekTarget& seek);

}  // namespace zarvex
