#pragma once

#include <cstdint>
#include <string>

#include "probe/av_probe.h"

namespace zarvex {

// The fields of the probe's records, read from a context or stream that is known to be there.

TFileStreamInfo FileStreamInfo(const AVFormatContext* context);
TAudioStreamInfo AudioStreamInfo(const AVStream* stream);
TVideoStreamInfo VideoStreamInfo(const AVStream* stream);

// The decoder's name with its long name, with fallbacks for codecs that have no decoder.
std::string CodecName(const AVCodecParameters* parameters);

// A time base that can be calculated with: a zero denominator becomes the numerator, or 1.
AVRational UsableTimeBase(AVRational timeBase);

// A time stamp in the stream's time base as microseconds; -1 for AV_NOPTS_VALUE.
std::int64_t StreamMicroseconds(std::int64_t pts, AVRational timeBase);

}  // namespace zarvex
