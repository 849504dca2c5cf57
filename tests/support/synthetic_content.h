#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace zarvex::testmedia {

// Paints the bars of the given second into an RGB24 frame.
void DrawBars(AVFrame* rgbFrame, int second);

// Fills an audio frame (any sample format, planar or packed) with the sine tone, starting at the
// given sample number, on every channel.
void FillTone(AVFrame* frame, std::int64_t firstSample, int sampleRate, double toneHz);

}  // namespace zarvex::testmedia
