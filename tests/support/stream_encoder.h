#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/ff_ptr.h"
#include "test_media.h"

namespace zarvex::testmedia {

// One stream of a file being written: the output stream, its open encoder and the synthetic
// frames it still has to encode.
class TStreamEncoder {
public:
    // Bars for the given number of frames; an attached picture when attachedPicture is set.
    TStreamEncoder(AVFormatContext* output, const TVideoDescription& video, std::int64_t frameCount,
                   bool attachedPicture);
    // The tone for the given number of samples (rounded up to whole frames where the encoder needs it),
    // from audio.StartSeconds on.
    TStreamEncoder(AVFormatContext* output, const TAudioDescription& audio, std::int64_t sampleCount);

    AVStream* Stream() const { return stream_; }
    AVRational TimeBase() const { return encoder_->time_base; }
    std::int64_t NextPts() const { return nextPts_; }
    bool Finished() const { return finished_; }

    // Encodes the next frame, or drains the encoder after the last one; every completed packet
    // goes to write with its time stamps in the encoder's time base.
    void EncodeNext(const std::function<void(AVPacket*)>& write);

private:
    void Open(AVFormatContext* output, const AVCodec* codec, const std::string& language,
              const TTags& codecOptions);
    void MakeVideoFrame();
    void MakeAudioFrame();
    void Drain(const std::function<void(AVPacket*)>& write);

    AVStream* stream_ = nullptr;
    AVCodecContextPtr encoder_;
    AVFramePtr frame_;
    AVFramePtr rgb_;  // video: the bars before conversion to the encoder's pixel format
    SwsContextPtr scaler_;
    AVPacketPtr packet_;
    std::int64_t nextPts_ = 0;
    std::int64_t endPts_ = 0;
    double toneHz_ = 0.0;
    TPattern pattern_ = TPattern::BarsAndTone;
    bool finished_ = false;
};

}  // namespace zarvex::testmedia
