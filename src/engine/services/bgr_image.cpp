#include "engine/services/bgr_image.h"

namespace zarvex {

namespace {

// swscale may read a little past the last row with its vector code.
constexpr std::size_t kTailSlack = 64;

}  // namespace

void TBgrImage::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    stride_ = (width_ * 3 + 31) & ~31;
    const std::size_t needed = static_cast<std::size_t>(stride_) * height_ + kTailSlack;
    if (bytes_.size() < needed) bytes_.resize(needed);
}

}  // namespace zarvex
