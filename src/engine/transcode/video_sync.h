#pragma once

#include <cstdint>

namespace zarvex {

// What video sync does with one decoded picture: how many times it is encoded (0 drops it, 2 and
// more duplicate it) and the output stream's next time stamp (encoder time base) afterwards.
struct TVideoSyncDecision {
    int Frames = 1;
    std::int64_t Next = 0;
};

// method: "vsync" (-1 automatic, 0 pass through, 1 constant rate, 2 variable rate); variableRate:
// the output format takes variable frame rates (automatic then works as 2, else as 1); target: the
// picture's time in frames; next: the stream's next time stamp in frames. Roundings go to even.
TVideoSyncDecision DecideVideoSync(int method, bool variableRate, double target, std::int64_t next);

}  // namespace zarvex
