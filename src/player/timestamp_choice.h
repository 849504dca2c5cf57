#pragma once

#include <cstdint>

namespace zarvex {

// Which time stamp a decoded picture gets: the decoder's reordered presentation time stamp or the
// decode time stamp of its packet, whichever of the two has gone backwards less often so far.
class TTimestampChoice {
public:
    // The decoder's own reordering: 1 trusts it always, -1 decides by the fault counts (the player's
    // setting), 0 never.
    explicit TTimestampChoice(int reorder = -1) : reorder_(reorder) {}

    // Forgets the history (after a decoder flush).
    void Reset();

    // Counts a fault for each stamp not above its predecessor, then chooses: the reordered stamp
    // when there is one and reordering is trusted, or it has fewer faults, or the packet has no
    // decode stamp; else the decode stamp when there is one; else 0. AV_NOPTS_VALUE means none.
    std::int64_t Choose(std::int64_t reorderedPts, std::int64_t packetDts);

    int FaultyPts() const { return faultyPts_; }
    int FaultyDts() const { return faultyDts_; }

private:
    int reorder_;
    int faultyPts_ = 0;
    int faultyDts_ = 0;
    std::int64_t lastPts_ = INT64_MIN;
    std::int64_t lastDts_ = INT64_MIN;
};

}  // namespace zarvex
