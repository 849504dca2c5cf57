/*
 * Implements the test picture as a byte buffer whose rows are padded to a multiple of 4 bytes and
 * filled with kPadding. Every pixel access goes through RowStart, so the row order decides which
 * stored row a picture row lands on. The constructor then writes the fill colour with Set, which
 * leaves only the padding bytes holding kPadding; PaddingIntact checks exactly those bytes later.
 */
#include "test_frame.h"

#include <ostream>

namespace zarvex::test {

void PrintTo(const TBgrPixel& pixel, std::ostream* out) {
    *out << "bgr(" << pixel.B << "," << pixel.G << "," << pixel.R << ")";
}

TTestFrame::TTestFrame(int width, int height, TBgrPixel fill, TRowOrder order)
    : width_(width),
      height_(height),
      stride_((width * 3 + 3) & ~3),
      order_(order),
      bytes_(static_cast<std::size_t>(stride_) * height, kPadding) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Set(x, y, fill);
}

std::uint8_t* TTestFrame::RowStart(int y) {
    // Bottom-up frames store picture row 0 last. With height 15, y = 0 lands on stored row 14.
    const int stored = order_ == TRowOrder::TopDown ? y : height_ - 1 - y;
    return bytes_.data() + static_cast<std::size_t>(stored) * stride_;
}

const std::uint8_t* TTestFrame::Pixel(int x, int y) const {
    return const_cast<TTestFrame*>(this)->Pixel(x, y);
}

TBgrView TTestFrame::View() {
    // The view starts at picture row 0 and steps by a negative stride for bottom-up storage, so a
    // consumer walks rows in picture order either way. A frame with no rows points at the buffer
    // start instead.
    const std::ptrdiff_t stride = order_ == TRowOrder::TopDown ? stride_ : -stride_;
    return {height_ > 0 ? RowStart(0) : bytes_.data(), stride, width_, height_};
}

TBgrPixel TTestFrame::At(int x, int y) const {
    const std::uint8_t* p = Pixel(x, y);
    return {p[0], p[1], p[2]};
}

void TTestFrame::Set(int x, int y, TBgrPixel pixel) {
    std::uint8_t* p = Pixel(x, y);
    p[0] = static_cast<std::uint8_t>(pixel.B);
    p[1] = static_cast<std::uint8_t>(pixel.G);
    p[2] = static_cast<std::uint8_t>(pixel.R);
}

bool TTestFrame::PaddingIntact() const {
    for (int y = 0; y < height_; ++y)
        for (int i = width_ * 3; i < stride_; ++i)
            if (bytes_[static_cast<std::size_t>(y) * stride_ + i] != kPadding) return false;
    return true;
}

bool TTestFrame::SamePicture(const TTestFrame& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (!(At(x, y) == other.At(x, y))) return false;
    return true;
}

}  // namespace zarvex::test
