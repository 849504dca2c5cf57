#pragma once

// Small pictures for the frame routines: any width, rows padded as a bitmap pads them, stored top
// down or bottom up (a negative row distance), with the padding filled with a mark that no routine
// may touch.

#include <cstdint>
#include <ostream>
#include <vector>

#include "editing/bgr_view.h"

namespace zarvex::test {

struct TBgrPixel {
    int B = 0, G = 0, R = 0;
    bool operator==(const TBgrPixel&) const = default;
};
void PrintTo(const TBgrPixel& pixel, std::ostream* out);

enum class TRowOrder { TopDown, BottomUp };

class TTestFrame {
public:
    // Rows padded to a multiple of 4 bytes (width 101: 304 bytes), every pixel filled with fill.
    TTestFrame(int width, int height, TBgrPixel fill = {}, TRowOrder order = TRowOrder::TopDown);

    TBgrView View();
    int Width() const { return width_; }
    int Height() const { return height_; }
    TBgrPixel At(int x, int y) const;
    void Set(int x, int y, TBgrPixel pixel);
    // The byte at (x, y), channel 0 blue, 1 green, 2 red.
    int Byte(int x, int y, int channel) const { return Pixel(x, y)[channel]; }
    bool PaddingIntact() const;
    bool SamePicture(const TTestFrame& other) const;

    static constexpr std::uint8_t kPadding = 0xA5;

private:
    std::uint8_t* Pixel(int x, int y) { return RowStart(y) + x * 3; }
    const std::uint8_t* Pixel(int x, int y) const;
    std::uint8_t* RowStart(int y);

    int width_, height_, stride_;
    TRowOrder order_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zarvex::test
