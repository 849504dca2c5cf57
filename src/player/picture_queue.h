#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/services/ff_ptr.h"
#include "player/picture_timing.h"

namespace zarvex {

// One decoded picture on its way to the screen.
struct TQueuedPicture {
    // Planar YUV 4:2:0 of even size, allocated by the play thread; the video thread writes it.
    AVFramePtr Overlay;
    // Held while the video thread writes the overlay (and runs the hook on it).
    std::mutex Lock;
    double Pts = 0;       // seconds on the stream's time line
    double Duration = 0;  // seconds it lasts; 0 unknown
    std::int64_t BytePosition = -1;
    AVRational SampleAspect{0, 1};
    // Under the queue's lock.
    double Due = 0;  // system time at which it is due
    bool Allocated = false;
    int WantedWidth = 0;
    int WantedHeight = 0;
};

// What the play thread reads of a queued picture.
struct TPictureTimes {
    double Pts = 0;
    double Duration = 0;
    double Due = 0;
    std::int64_t BytePosition = -1;
};

// The two pictures between the video thread and the play thread, with the skip factor that thins
// decoding. The video thread waits for room, for an overlay of the right size (which the play
// thread allocates on request) and, after a decoder flush, for the queue to empty.
class TPictureQueue {
public:
    static constexpr int kSlots = 2;

    // --- Video thread
    // Whether to decode the next picture at all (the skip factor).
    bool TakeNext();
    // The slot to write next, once the queue has room; a full queue lowers the skip factor unless a
    // refresh is waiting. nullptr once aborted.
    TQueuedPicture* WaitForRoom(bool refreshPending);
    // Makes sure the slot has an overlay of the size (even numbers), asking the play thread for it
    // through request and waiting when it has none. False once aborted or when none can be made.
    bool WaitForOverlay(TQueuedPicture& slot, int width, int height, const std::function<void()>& request);
    // Queues the slot returned by WaitForRoom; due() gives its due time, under the queue's lock.
    void Push(const std::function<double()>& due);
    // After a decoder flush: every queued picture becomes due at once (the display drops them), and
    // the call waits until they are gone. The skip factor starts again. False once aborted.
    bool WaitForFlush();

    // --- Play thread
    int Size() const;
    // The times of the queued picture n (0 the first); empty when there is none.
    std::optional<TPictureTimes> Times(int n) const;
    // The first queued picture; only valid while Size() > 0, and the video thread leaves it alone.
    TQueuedPicture& Front() { return slots_[read_]; }
    // Removes the first picture.
    void Pop();
    void DisplayLate();
    // Allocates the overlay a waiting video thread asked for.
    void AllocateRequested();

    // --- Any thread
    // Wakes every wait for good.
    void Abort();
    // Frees the overlays (every thread using them has ended).
    void Release();

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::array<TQueuedPicture, kSlots> slots_;
    int read_ = 0;
    int write_ = 0;
    int size_ = 0;
    bool aborted_ = false;
    TPictureSkipper skipper_;
};

}  // namespace zarvex
