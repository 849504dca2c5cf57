#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace zarvex::testmedia {

// Paints the bars of the given second into an RGB24 frame.
void DrawBars(AVFrame* rgbFrame, int second);

// Moves every value of an RGB24 frame by up to +-32 at random, differently for each picture number.
void AddGrain(AVFrame* rgbFrame, std::int64_t picture);

// Paints the flash-and-beep picture at the given time (seconds): white during a flash, else black.
void DrawFlash(AVFrame* rgbFrame, double seconds);

// Fills an audio frame (any sample format, planar or packed) with the sine tone, starting at the
// given sample number, on every channel.
void FillTone(AVFrame* frame, std::int64_t firstSample, int sampleRate, double toneHz);

// Fills an audio frame with the flash-and-beep sound from the given sample number on.
void FillBeeps(AVFrame* frame, std::int64_t firstSample, int sampleRate);

}  // namespace zarvex::testmedia
