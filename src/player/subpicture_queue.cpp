/*
 * A four-slot ring shared by the subtitle thread and the play thread. The subtitle thread waits
 * for a free slot, decodes into it and pushes it; the play thread reads from the oldest slot and
 * pops it. One mutex guards the indexes and the count. One condition variable wakes the writer
 * when a slot is freed or the queue is aborted. The slot returned by WaitForRoom is filled outside
 * the lock and is counted only at Push.
 */
#include "player/subpicture_queue.h"

namespace zarvex {

std::vector<TSubtitleBitmap> TSubpicture::Bitmaps() const {
    std::vector<TSubtitleBitmap> bitmaps;
    const AVSubtitle& subtitle = Subtitle.Value;
    // Rectangles beyond the number of palettes are skipped, so a subtitle whose palettes were
    // never converted gives no bitmaps.
    for (unsigned i = 0; i < subtitle.num_rects && i < Palettes.size(); ++i) {
        const AVSubtitleRect& rect = *subtitle.rects[i];
        if (rect.type != SUBTITLE_BITMAP || !rect.data[0]) continue;
        bitmaps.push_back({rect.x, rect.y, rect.w, rect.h, rect.data[0], rect.linesize[0], &Palettes[i]});
    }
    return bitmaps;
}

void TSubpicture::ConvertPalettes() {
    const AVSubtitle& subtitle = Subtitle.Value;
    // Every entry starts as the TYuva default, which has alpha 0, so colours a rectangle does not
    // set stay transparent.
    Palettes.assign(subtitle.num_rects, {});
    for (unsigned i = 0; i < subtitle.num_rects; ++i) {
        const AVSubtitleRect& rect = *subtitle.rects[i];
        if (!rect.data[1]) continue;
        const auto* colours = reinterpret_cast<const std::uint32_t*>(rect.data[1]);
        // At most 256 colours are taken, which is the size of each palette.
        for (int c = 0; c < rect.nb_colors && c < 256; ++c)
            Palettes[i][c] = RgbaToYuva(colours[c]);
    }
}

void TSubpicture::Free() {
    avsubtitle_free(&Subtitle.Value);
    Palettes.clear();
}

TSubpicture* TSubpictureQueue::WaitForRoom() {
    std::unique_lock lock(lock_);
    // This waits while all four slots are full. Pop and Abort are the calls that notify.
    changed_.wait(lock, [this] { return size_ < kSlots || aborted_; });
    return aborted_ ? nullptr : &slots_[write_];
}

void TSubpictureQueue::Push() {
    std::lock_guard guard(lock_);
    // There is no notify here, because only the writer ever waits on changed_.
    write_ = (write_ + 1) % kSlots;
    ++size_;
}

int TSubpictureQueue::Size() const {
    std::lock_guard guard(lock_);
    return size_;
}

void TSubpictureQueue::Pop() {
    {
        std::lock_guard guard(lock_);
        if (size_ == 0) return;
        // The slot is freed under the lock before read_ moves past it, so the writer cannot be
        // handed it while it still holds a subtitle.
        slots_[read_].Free();
        read_ = (read_ + 1) % kSlots;
        --size_;
    }
    changed_.notify_all();
}

void TSubpictureQueue::Clear() {
    // Each Pop takes the lock again, so the writer may fill freed slots while Clear is still
    // running.
    while (Size() > 0)
        Pop();
}

void TSubpictureQueue::Abort() {
    {
        std::lock_guard guard(lock_);
        // Nothing in this class clears aborted_, so once Abort has run, WaitForRoom keeps
        // returning nullptr.
        aborted_ = true;
    }
    changed_.notify_all();
}

}  // namespace zarvex
