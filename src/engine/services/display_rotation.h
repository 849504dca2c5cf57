#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

namespace zarvex {

// How far a player turns a stream's pictures clockwise to show them upright, from the display
// matrix a phone or camera writes ("rotate" tag): 0, 90, 180 or 270. 0 without a matrix.
int DisplayRotation(const AVStream* stream);

// Whether pictures of that rotation stand on their side, width and height swapped.
inline bool TurnsSideways(int rotation) {
    return rotation == 90 || rotation == 270;
}

}  // namespace zarvex
