/*
 * Converts between AVFrame and BGR24 images. A BGR24 frame is copied row by row; any other format
 * goes through an swscale context kept for each direction and reused while the size and formats
 * stay the same.
 */
#include "engine/services/frame_image_converter.h"

#include <cstring>

namespace zarvex {

namespace {

// A scaler of the same size between two formats; the cached one when it still fits. The library
// frees a context that does not fit, so ownership passes through it.
bool CacheScaler(SwsContextPtr& scaler, int width, int height, AVPixelFormat from, AVPixelFormat to) {
    // Unsupported formats drop the cached scaler, so the next call builds a new one.
    if (!sws_isSupportedInput(from) || !sws_isSupportedOutput(to)) {
        scaler.reset();
        return false;
    }
    // release hands the old context to sws_getCachedContext, which returns it when it fits or
    // frees it and returns a new one (nullptr on failure), so it must not also be freed here.
    scaler.reset(sws_getCachedContext(scaler.release(), width, height, from, width, height, to, SWS_BICUBIC,
                                      nullptr, nullptr, nullptr));
    return scaler != nullptr;
}

void CopyRows(const std::uint8_t* from, int fromStride, std::uint8_t* to, int toStride, int rowBytes,
              int rows) {
    // Strides may differ and may exceed rowBytes; only rowBytes per row are copied, e.g. 1920
    // bytes for a 640-wide BGR24 row.
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride,
                    from + static_cast<std::ptrdiff_t>(y) * fromStride, static_cast<std::size_t>(rowBytes));
}

}  // namespace

bool TFrameImageConverter::ToImage(const AVFrame& frame, TBgrImage& image) {
    image.Resize(frame.width, frame.height);
    return IntoImage(frame, image);
}

bool TFrameImageConverter::IntoImage(const AVFrame& frame, TBgrImage& image) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    // Checked before any write; a larger image keeps its pixels outside the frame's area.
    if (image.Width() < frame.width || image.Height() < frame.height) return false;
    if (format == AV_PIX_FMT_BGR24) {
        CopyRows(frame.data[0], frame.linesize[0], image.Bits(), image.Stride(), frame.width * 3,
                 frame.height);
        return true;
    }
    if (!CacheScaler(toImage_, frame.width, frame.height, format, AV_PIX_FMT_BGR24)) return false;
    // BGR24 is packed, so only plane 0 is used.
    std::uint8_t* target[4] = {image.Bits(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {image.Stride(), 0, 0, 0};
    sws_scale(toImage_.get(), frame.data, frame.linesize, 0, frame.height, target, targetStride);
    return true;
}

bool TFrameImageConverter::FromImage(const TBgrImage& image, AVFrame& frame) {
    const auto format = static_cast<AVPixelFormat>(frame.format);
    if (format == AV_PIX_FMT_BGR24) {
        CopyRows(image.Bits(), image.Stride(), frame.data[0], frame.linesize[0], frame.width * 3,
                 frame.height);
        return true;
    }
    if (!CacheScaler(fromImage_, frame.width, frame.height, AV_PIX_FMT_BGR24, format)) return false;
    const std::uint8_t* source[4] = {image.Bits(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {image.Stride(), 0, 0, 0};
    sws_scale(fromImage_.get(), source, sourceStride, 0, frame.height, frame.data, frame.linesize);
    return true;
}

}  // namespace zarvex
