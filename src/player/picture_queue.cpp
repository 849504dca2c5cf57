/*
 * Passes decoded pictures from the video thread to the play thread through two slots. One mutex
 * guards them, and one condition variable is notified by Push, Pop, AllocateRequested and Abort.
 * WaitForRoom gives the slot that Push then queues. WaitForOverlay hands allocation to
 * AllocateRequested on the play thread and sleeps until the slot is marked allocated. The play
 * thread reads with Times and Front and frees slots with Pop, and Abort ends every wait.
 */
#include "player/picture_queue.h"

namespace zarvex {

bool TPictureQueue::TakeNext() {
    std::lock_guard guard(lock_);
    return skipper_.Take();
}

TQueuedPicture* TPictureQueue::WaitForRoom(bool refreshPending) {
    std::unique_lock lock(lock_);
    // A queue that is already full on arrival lowers the skip factor once, unless a refresh is
    // waiting.
    if (size_ == kSlots && !refreshPending) skipper_.QueueFull();
    changed_.wait(lock, [this] { return size_ < kSlots || aborted_; });
    return aborted_ ? nullptr : &slots_[write_];
}

bool TPictureQueue::WaitForOverlay(TQueuedPicture& slot, int width, int height,
                                   const std::function<void()>& request) {
    std::unique_lock lock(lock_);
    if (slot.Allocated && slot.Overlay && slot.Overlay->width == width && slot.Overlay->height == height)
        return true;
    // Clearing Allocated makes the wait below last until AllocateRequested has handled this slot.
    slot.Allocated = false;
    slot.WantedWidth = width;
    slot.WantedHeight = height;
    // request runs without lock_ held, so it can reach AllocateRequested, which takes lock_,
    // without deadlocking.
    lock.unlock();
    request();
    lock.lock();
    changed_.wait(lock, [&] { return slot.Allocated || aborted_; });
    // A failed allocation still sets Allocated but leaves Overlay null, so the call returns false.
    return !aborted_ && slot.Overlay != nullptr;
}

void TPictureQueue::Push(const std::function<double()>& due) {
    {
        std::lock_guard guard(lock_);
        slots_[write_].Due = due();
        write_ = (write_ + 1) % kSlots;
        ++size_;
    }
    changed_.notify_all();
}

bool TPictureQueue::WaitForFlush() {
    std::unique_lock lock(lock_);
    for (int i = 0; i < size_; ++i)
        slots_[(read_ + i) % kSlots].Due = 0;
    changed_.wait(lock, [this] { return size_ == 0 || aborted_; });
    // Dropping the old pictures made the display late: that is no load to thin decoding for.
    skipper_.Reset();
    return !aborted_;
}

int TPictureQueue::Size() const {
    std::lock_guard guard(lock_);
    return size_;
}

std::optional<TPictureTimes> TPictureQueue::Times(int n) const {
    std::lock_guard guard(lock_);
    // n counts from the oldest picture, so with read_ at 1, n = 1 names slot 0.
    if (n >= size_) return std::nullopt;
    const TQueuedPicture& picture = slots_[(read_ + n) % kSlots];
    return TPictureTimes{picture.Pts, picture.Duration, picture.Due, picture.BytePosition};
}

void TPictureQueue::Pop() {
    {
        std::lock_guard guard(lock_);
        if (size_ == 0) return;
        read_ = (read_ + 1) % kSlots;
        --size_;
    }
    changed_.notify_all();
}

void TPictureQueue::DisplayLate() {
    std::lock_guard guard(lock_);
    skipper_.DisplayLate();
}

void TPictureQueue::AllocateRequested() {
    {
        std::lock_guard guard(lock_);
        for (TQueuedPicture& slot : slots_) {
            if (slot.Allocated || slot.WantedWidth <= 0 || slot.WantedHeight <= 0) continue;
            slot.Overlay.reset(av_frame_alloc());
            if (slot.Overlay) {
                slot.Overlay->format = AV_PIX_FMT_YUV420P;
                slot.Overlay->width = slot.WantedWidth;
                slot.Overlay->height = slot.WantedHeight;
                // When the buffer cannot be made, the frame is dropped and Overlay is left null.
                if (av_frame_get_buffer(slot.Overlay.get(), 0) < 0) slot.Overlay.reset();
            }
            // Without an overlay the video thread gives up.
            slot.Allocated = true;
        }
    }
    changed_.notify_all();
}

void TPictureQueue::Abort() {
    {
        std::lock_guard guard(lock_);
        aborted_ = true;
    }
    changed_.notify_all();
}

void TPictureQueue::Release() {
    std::lock_guard guard(lock_);
    for (TQueuedPicture& slot : slots_) {
        slot.Overlay.reset();
        slot.Allocated = false;
    }
    size_ = 0;
}

}  // namespace zarvex
