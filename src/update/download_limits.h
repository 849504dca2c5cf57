#pragma once

#include <cstdint>

namespace zarvex {

// How long a download may wait and how much it may hold. Tests shorten the times.
struct TDownloadLimits {
    int ReadTimeoutMs = 15'000;   // no data for this long ends the transfer
    int TotalTimeoutMs = 60'000;  // the whole transfer, however it trickles; 0: no limit
    std::int64_t MaxBytes = 1 << 20;
};

}  // namespace zarvex
