#pragma once

// The paint sequence that every caller shares (the conversion and the editing dialogs' previews),
// so that what the preview shows is what the conversion paints.

#include <array>

#include "editing/bgr_view.h"
#include "editing/mark_tools.h"
#include "editing/paint_settings.h"

namespace zarvex {

enum class TPaintStep { Colour, Exposure, Text, Image };

// The order of the four steps: a mark drawn before the colour steps is changed by them, one drawn
// after keeps its own colours; on the same side, the image covers the text.
//
//   ProcessText  ProcessImage  order
//   false        false         colour, exposure, text, image
//   true         false         text, colour, exposure, image
//   false        true          image, colour, exposure, text
//   true         true          text, image, colour, exposure
std::array<TPaintStep, 4> PaintOrder(bool processText, bool processImage);

// Paints settings into frame in PaintOrder. The colour step runs when (brightness, contrast,
// saturation) differs from (255, 0, 255), the exposure step when the exposure is not 0 (the two
// share one pass over the pixels when both run), the text step when the text is not empty and the
// image step when image is given. The marks go to their places for this frame's size.
void PaintEffectsAndMarks(TBgrView frame, const TPaintSettings& settings, const TBgrView* image,
                          ITextPainter* text);

// The whole painting of one frame for the painters: the mark image, when settings name one, is
// read from its file into imageBuffer (again at every frame, so a changed file shows at once),
// then the sequence runs. A mark image that cannot be read throws before anything is painted.
void PaintFrame(TBgrView frame, const TPaintSettings& settings, TBgrImage& imageBuffer,
                const TMarkTools& tools);

}  // namespace zarvex
