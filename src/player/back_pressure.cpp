/*
 * Decides whether the demux thread pauses reading, from each queue's open flag, byte count and
 * packet count.
 */
#include "player/back_pressure.h"

namespace zarvex {

bool QueuesFull(const TQueueLoad& audio, const TQueueLoad& video, const TQueueLoad& subtitle) {
    // Checked first: 16 MiB of queued video pauses reading even while an open audio queue is
    // empty.
    if (audio.Bytes + video.Bytes + subtitle.Bytes > kMaxQueuedBytes) return true;
    const bool audioEnough = !audio.Open || audio.Bytes > kEnoughAudioBytes;
    const bool videoEnough = !video.Open || video.Packets > kEnoughPackets;
    const bool subtitleEnough = !subtitle.Open || subtitle.Packets > kEnoughPackets;
    return audioEnough && videoEnough && subtitleEnough;
}

}  // namespace zarvex
