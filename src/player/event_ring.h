#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zarvex {

enum TPlayerEventKind : std::int32_t { ekPosition = 1, ekState = 2, ekEnd = 3 };

// One event on its way from the playback threads to the event thread. ekEnd ends that thread.
struct TPlayerEvent {
    std::int32_t Kind = ekPosition;
    std::int32_t State = 0;  // a TPlayState for ekState
    std::int64_t Pts = 0;    // microseconds for ekPosition
    bool operator==(const TPlayerEvent&) const = default;
};

// The events waiting for delivery: 10 slots, equal read and write indexes meaning empty, so at most
// 9 are held. Not locked: the player guards it.
//
// A new event of the same kind as the newest waiting one replaces it (a run of positions, or of
// states, collapses into its latest); otherwise it is appended, and when the ring is full the
// oldest waiting event is dropped.
class TEventRing {
public:
    static constexpr int kSlots = 10;

    void Post(const TPlayerEvent& event);
    // The oldest waiting event, removed from the ring.
    std::optional<TPlayerEvent> Take();
    bool Empty() const { return read_ == write_; }
    int Count() const { return (write_ - read_ + kSlots) % kSlots; }

private:
    std::array<TPlayerEvent, kSlots> slots_{};
    int read_ = 0;
    int write_ = 0;
};

}  // namespace zarvex
