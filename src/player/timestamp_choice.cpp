/*
 * Picks a frame's timestamp. It counts separately how often the reordered pts and the packet dts
 * fail to increase, and prefers the stamp with fewer faults unless reorder_ forces the choice.
 * Reset clears the counts and the last values seen.
 */
#include "player/timestamp_choice.h"

extern "C" {
#include <libavutil/avutil.h>
}

namespace zarvex {

void TTimestampChoice::Reset() {
    faultyPts_ = 0;
    faultyDts_ = 0;
    lastPts_ = INT64_MIN;
    lastDts_ = INT64_MIN;
}

std::int64_t TTimestampChoice::Choose(std::int64_t reorderedPts, std::int64_t packetDts) {
    const bool hasPts = reorderedPts != AV_NOPTS_VALUE;
    const bool hasDts = packetDts != AV_NOPTS_VALUE;
    if (hasDts) {
        // A stamp equal to or below the previous one counts as a fault. After Reset the last value
        // is INT64_MIN, so the first present stamp never counts.
        faultyDts_ += packetDts <= lastDts_;
        lastDts_ = packetDts;
    }
    if (hasPts) {
        faultyPts_ += reorderedPts <= lastPts_;
        lastPts_ = reorderedPts;
    }
    // With reorder_ at 1, pts is taken whenever it is present. With -1, pts wins only when it has
    // strictly fewer faults than dts. With any other value, dts is taken whenever it is present.
    if (hasPts && (reorder_ == 1 || (reorder_ == -1 && faultyPts_ < faultyDts_) || !hasDts))
        return reorderedPts;
    if (hasDts) return packetDts;
    // The result is 0 when neither stamp is present.
    return 0;
}

}  // namespace zarvex
