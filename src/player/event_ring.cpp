/*
 * Queues player events in a ten-slot ring: a run of one kind collapses into its latest, and a full
 * ring loses its oldest.
 */
#include "player/event_ring.h"

namespace zarvex {

void TEventRing::Post(const TPlayerEvent& event) {
    // With write_ at 0, the newest event sits in slot 9.
    const int newest = (write_ + kSlots - 1) % kSlots;
    if (!Empty() && slots_[newest].Kind == event.Kind) {
        slots_[newest] = event;
        return;
    }
    slots_[write_] = event;
    write_ = (write_ + 1) % kSlots;
    if (write_ == read_) read_ = (read_ + 1) % kSlots;
}

std::optional<TPlayerEvent> TEventRing::Take() {
    if (Empty()) return std::nullopt;
    const TPlayerEvent event = slots_[read_];
    read_ = (read_ + 1) % kSlots;
    return event;
}

}  // namespace zarvex
