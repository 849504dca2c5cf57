#pragma once

// The colour corrections of a frame. Each routine builds its tables (a few hundred entries) at
// every call and then walks the pixels with table look-ups and integer additions only; nothing is
// allocated, nothing is kept, so different frames may be painted at the same time. Values outside
// their ranges (effect_ranges.h) are clamped.

#include "editing/bgr_view.h"

namespace zarvex {

// Saturation, then brightness, then contrast, in one pass over all pixels. Brightness is a gain
// (256 leaves the picture unchanged; the neutral 255 of the user interface darkens by one level at
// the top), contrast turns around level 170, saturation weighs the colour against the pixel's
// grey (256 unchanged, 0 grey).
void ApplyColorEffects(TBgrView frame, int brightness, int contrast, int saturation);

// The exposure curve: positive strengths lift the darker levels towards white, negative ones push
// them towards black; 0 and 255 never move.
void ApplyExposure(TBgrView frame, float exposure);

// ApplyColorEffects and then ApplyExposure, in one pass: the same bytes as the two one after the
// other.
void ApplyColorEffectsAndExposure(TBgrView frame, int brightness, int contrast, int saturation,
                                  float exposure);

}  // namespace zarvex
