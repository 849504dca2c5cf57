#pragma once

#include <array>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "player/subtitle_blend.h"

namespace zarvex {

// A decoded bitmap subtitle with its palettes already in Y, U, V and alpha.
struct TSubpicture {
    double Pts = 0;  // seconds on the stream's time line
    AVSubtitleHolder Subtitle;
    std::vector<std::array<TYuva, 256>> Palettes;  // one per rectangle

    // Each rectangle of the subtitle, ready to blend.
    std::vector<TSubtitleBitmap> Bitmaps() const;
    // Takes the palettes over from the decoded subtitle.
    void ConvertPalettes();
    void Free();
};

// Up to four subtitles between the subtitle thread and the play thread.
class TSubpictureQueue {
public:
    static constexpr int kSlots = 4;

    // --- Subtitle thread
    // The slot to decode into, once there is room; nullptr once aborted.
    TSubpicture* WaitForRoom();
    void Push();

    // --- Play thread
    int Size() const;
    // Queued subtitle n (0 the oldest); only valid while Size() > n.
    const TSubpicture& At(int n) const { return slots_[(read_ + n) % kSlots]; }
    // Frees the oldest subtitle.
    void Pop();
    // Frees them all.
    void Clear();

    void Abort();

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::array<TSubpicture, kSlots> slots_;
    int read_ = 0;
    int write_ = 0;
    int size_ = 0;
    bool aborted_ = false;
};

}  // namespace zarvex
