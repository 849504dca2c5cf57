#pragma once

// Synthetic audio and encoders for the audio path's tests.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/packet_sink.h"

namespace zarvex::test {

// The message of the FFmpegException that fn raises, or what happened instead.
template <typename Fn>
std::string ErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const FFmpegException& error) {
        return error.what();
    }
    return "<no exception>";
}

// The test tone (440 Hz) as s16 at sample index i of channel c; channels differ in loudness so that
// a swapped or mixed channel shows.
std::int16_t ToneSample(int rate, std::int64_t i, int channel);

// samples of the tone from sample index first on, in any packed or planar s16, s32, flt or dbl format.
AVFramePtr ToneFrame(AVSampleFormat format, int rate, int channels, int samples, std::int64_t first);

// The encoder found by name, opened for rate and channels with format (its first one when none),
// time base 1/rate and a bit rate it accepts.
AVCodecContextPtr OpenAudioEncoder(const std::string& name, int rate, int channels,
                                   AVSampleFormat format = AV_SAMPLE_FMT_NONE);

struct TPacketRecord {
    std::int64_t Pts = 0;
    std::int64_t Duration = 0;
    std::vector<std::uint8_t> Data;
};

// Keeps a copy of every packet its sink is given.
class TPacketLog {
public:
    TPacketSink Sink();
    const std::vector<TPacketRecord>& Packets() const { return packets_; }
    // All packet data as s16 values (for PCM encoders).
    std::vector<std::int16_t> PcmSamples() const;

private:
    std::vector<TPacketRecord> packets_;
};

struct TDecoded {
    std::int64_t Samples = 0;  // per channel
    double Rms = 0;            // over all channels, full scale 1
};

// Decodes the packets with the encoder's matching decoder.
TDecoded DecodeAll(const AVCodecContext* encoder, const std::vector<TPacketRecord>& packets);

}  // namespace zarvex::test
