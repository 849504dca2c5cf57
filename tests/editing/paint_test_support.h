#pragma once

// What the painting tests share: the Qt mark tools of the run, and the pixels a text covers.

#include <string>
#include <vector>

#include "editing/qt_mark_tools.h"
#include "test_frame.h"

namespace zarvex::test {

// Made by the tests' main, which has no application object of its own.
TQtMarkTools& QtTools();

// The pixels that text in font at (x, y) covers fully on a frame of this size: its glyphs drawn
// alone in white on black, the pixels that came out pure white.
std::vector<std::pair<int, int>> InkCore(int width, int height, const std::string& text,
                                         const TMarkFont& font, int x, int y);

// Pixels that differ between two pictures of one size.
std::vector<std::pair<int, int>> Changed(const TTestFrame& before, const TTestFrame& after);

}  // namespace zarvex::test
