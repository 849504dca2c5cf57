#include "player/picture_scaler.h"

namespace zarvex {

namespace {

// Native-endian 0xAARRGGBB, which is what QImage::Format_RGB32 holds; swscale fills the alpha.
constexpr AVPixelFormat kSurfaceFormat = AV_PIX_FMT_RGB32;
// Rows a multiple of 32 bytes apart for swscale's vector code, which may also write a little past
// the last row.
constexpr int kRowAlign = 32;
constexpr std::size_t kTailSlack = 64;

}  // namespace

TSurfacePicture TPictureScaler::Scale(const AVFrame& picture, int width, int height) {
    TSurfacePicture scaled;
    const auto format = static_cast<AVPixelFormat>(picture.format);
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0 ||
        !sws_isSupportedInput(format))
        return scaled;
    scaler_.reset(sws_getCachedContext(scaler_.release(), picture.width, picture.height, format, width,
                                       height, kSurfaceFormat, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return scaled;
    scaled.Width = width;
    scaled.Height = height;
    scaled.Stride = (width * 4 + kRowAlign - 1) & ~(kRowAlign - 1);
    scaled.Bits.resize(static_cast<std::size_t>(scaled.Stride) * height + kTailSlack);
    std::uint8_t* target[4] = {scaled.Bits.data(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {scaled.Stride, 0, 0, 0};
    sws_scale(scaler_.get(), picture.data, picture.linesize, 0, picture.height, target, targetStride);
    return scaled;
}

}  // namespace zarvex
