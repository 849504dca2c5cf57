#pragma once

#include <cstdint>

namespace zarvex {

// What the demux thread knows of one packet queue; a stream that is not open has no queue.
struct TQueueLoad {
    bool Open = false;
    std::int64_t Bytes = 0;
    int Packets = 0;
};

inline constexpr std::int64_t kMaxQueuedBytes = 15 * 1024 * 1024;
inline constexpr std::int64_t kEnoughAudioBytes = 327'680;
inline constexpr int kEnoughPackets = 5;

// True when reading pauses: the three queues together hold more than kMaxQueuedBytes, or every
// queue holds enough (audio above kEnoughAudioBytes, video and subtitles above kEnoughPackets
// packets; a stream that is not open counts as having enough).
bool QueuesFull(const TQueueLoad& audio, const TQueueLoad& video, const TQueueLoad& subtitle);

}  // namespace zarvex
