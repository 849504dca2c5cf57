#pragma once

// One encoded subtitle output stream: encodes each decoded subtitle and hands out its packets.
//
//   TSubtitleOutput out(encoder, {.ExitOnError = state.ExitOnError, .StartTime = start, .Sender = task},
//   sink); per decoded subtitle:  out.Push(subtitle, packet->pts, inputStream->time_base);

#include <cstdint>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "engine/transcode/packet_sink.h"

namespace zarvex {

struct TSubtitleOutputSettings {
    bool ExitOnError = false;      // "xerror"
    std::int64_t StartTime = 0;    // microseconds, taken off like the audio and video times
    const void* Sender = nullptr;  // the task, as the logger's sender
};

class TSubtitleOutput {
public:
    // encoder: opened, owned by the caller and outliving this object.
    TSubtitleOutput(AVCodecContext* encoder, TSubtitleOutputSettings settings, TPacketSink sink);

    // Packets carry microseconds; the writer rescales them to the stream's time base.
    static constexpr AVRational PacketTimeBase() { return AVRational{1, AV_TIME_BASE}; }

    // pts: the subtitle's presentation time in inputTimeBase. One packet, or for DVB two: one that
    // shows the subtitle and one that clears it when its display ends. A subtitle without pts raises
    // "Subtitle packets must have a pts" with exit-on-error, else it is logged and skipped; an
    // encoder failure raises "Subtitle encoding failed".
    void Push(const AVSubtitle& subtitle, std::int64_t pts, AVRational inputTimeBase);

private:
    AVCodecContext* encoder_;
    TSubtitleOutputSettings settings_;
    TPacketSink sink_;
    std::vector<std::uint8_t> buffer_;  // 1 MB, made on first use
    AVPacketPtr packet_;
};

}  // namespace zarvex
