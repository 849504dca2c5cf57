#pragma once

// What a new output stream asks of its encoder, adjusted to what the encoder supports.

#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zarvex {

// The encoder's listed frame rate nearest to rate; rate itself when it lists none.
AVRational NearestFrameRate(const AVCodec* encoder, AVRational rate);

// requested when the encoder takes it, else the encoder's first format. MJPEG takes the
// limited-range YUV formats only with a strictness below 0 (it refuses them when opened otherwise).
AVPixelFormat SupportedPixelFormat(const AVCodec* encoder, AVPixelFormat requested, int strictness);

// requested when the encoder takes it, else the encoder's first format.
AVSampleFormat SupportedSampleFormat(const AVCodec* encoder, AVSampleFormat requested);

// The encoder's listed sample rate closest to rate (the first of equally close ones); rate itself
// when it lists none.
int ClosestSampleRate(const AVCodec* encoder, int rate);

// The sample aspect that gives the display aspect at the size (a 4:3 frame when the size is 0),
// with numerator and denominator at most 255; 0/1 when the aspect is 0.
AVRational SampleAspectOf(double displayAspect, int width, int height);

// "start,end,q" entries separated by "/": q > 0 is a fixed quantiser, otherwise -q is a quality
// factor in percent. A malformed entry raises FFmpegException "error parsing rc_override".
std::vector<RcOverride> ParseRcOverride(const std::string& text);

}  // namespace zarvex
