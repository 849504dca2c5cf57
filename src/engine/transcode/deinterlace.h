#pragma once

extern "C" {
#include <libavutil/frame.h>
}

namespace zarvex {

// Deinterlaces by blending every line with its neighbours (1/4, 1/2, 1/4), plane by plane, from
// source into target (same size and format, target writable). 8-bit planar YUV and grey only;
// false for other formats, target untouched.
bool DeinterlaceBlend(const AVFrame* source, AVFrame* target);

}  // namespace zarvex
