/*
 * Helpers for the painting tests: one draws through the run's Qt text painter, the other compares
 * two pictures pixel by pixel. Both walk every pixel row by row.
 */
#include "paint_test_support.h"

namespace zarvex::test {

std::vector<std::pair<int, int>> InkCore(int width, int height, const std::string& text,
                                         const TMarkFont& font, int x, int y) {
    TTestFrame frame(width, height);
    TMarkFont white = font;
    // Pure white ink on the black frame marks only the pixels the glyphs cover fully, whatever
    // colour the caller's font had.
    white.Colour = 0xFFFFFF;
    QtTools().Tools().Text->DrawText(frame.View(), text, white, x, y);
    std::vector<std::pair<int, int>> core;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (frame.At(column, row) == TBgrPixel{255, 255, 255}) core.emplace_back(column, row);
    return core;
}

std::vector<std::pair<int, int>> Changed(const TTestFrame& before, const TTestFrame& after) {
    std::vector<std::pair<int, int>> changed;
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x)
            if (!(before.At(x, y) == after.At(x, y))) changed.emplace_back(x, y);
    return changed;
}

}  // namespace zarvex::test
