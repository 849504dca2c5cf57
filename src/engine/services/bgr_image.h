#pragma once

#include <cstdint>
#include <vector>

namespace zarvex {

// A 24-bit picture in blue, green, red byte order, top row first. Rows are Stride() bytes apart,
// a multiple of 32: swscale's vector code wants that, and a QImage (Format_BGR888) can wrap the
// bytes as they are.
class TBgrImage {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }

    std::uint8_t* Bits() { return bytes_.data(); }
    const std::uint8_t* Bits() const { return bytes_.data(); }
    std::uint8_t* Row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* Row(int y) const { return bytes_.data() + static_cast<std::size_t>(y) * stride_; }

    // New size; the contents are undefined afterwards. The storage only grows, so one image serves
    // every frame of a task.
    void Resize(int width, int height);

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace zarvex
