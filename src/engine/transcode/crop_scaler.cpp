/*
 * Crops and converts decoded pictures for one video output stream outside filter mode. The first
 * Convert call, and any later picture whose size or format differs, runs Adapt, which rescales the
 * bands, decides whether scaling is needed and builds a new scaler. Convert then crops by
 * reference, without copying pixels, and scales only when the cropped picture differs from the
 * encoder's size or format. The two frames are owned by the object and reused across calls.
 */
#include "engine/transcode/crop_scaler.h"

#include <new>

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

TCropScaler::TCropScaler(TCropBands bands, int referenceWidth, int referenceHeight, int outputWidth,
                         int outputHeight, AVPixelFormat outputFormat, int scalerFlags)
    : given_(bands),
      bands_(bands),
      referenceWidth_(referenceWidth),
      referenceHeight_(referenceHeight),
      outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      outputFormat_(outputFormat),
      scalerFlags_(scalerFlags),
      cropped_(av_frame_alloc()),
      scaled_(av_frame_alloc()) {
    // Either frame missing is reported as an allocation failure before any picture is seen.
    if (!cropped_ || !scaled_) throw std::bad_alloc();
}

bool TCropScaler::Changed(const AVFrame* picture) const {
    // Before the first Adapt the input format is AV_PIX_FMT_NONE, so the first picture never
    // counts as a change.
    return inputFormat_ != AV_PIX_FMT_NONE &&
           (picture->width != inputWidth_ || picture->height != inputHeight_ ||
            picture->format != inputFormat_);
}

void TCropScaler::Adapt(int width, int height, AVPixelFormat format) {
    // Bands are rescaled only from the second size onward; the first picture uses them as given.
    // Example: top 10 given for height 480, new height 720: 10 * 720 / 480 = 15, and masking with
    // ~1 makes it 14.
    if (inputFormat_ != AV_PIX_FMT_NONE && referenceWidth_ > 0 && referenceHeight_ > 0) {
        bands_.Top = (given_.Top * height / referenceHeight_) & ~1;
        bands_.Bottom = (given_.Bottom * height / referenceHeight_) & ~1;
        bands_.Left = (given_.Left * width / referenceWidth_) & ~1;
        bands_.Right = (given_.Right * width / referenceWidth_) & ~1;
    }
    inputWidth_ = width;
    inputHeight_ = height;
    inputFormat_ = format;
    const int croppedWidth = width - bands_.Left - bands_.Right;
    const int croppedHeight = height - bands_.Top - bands_.Bottom;
    // Without scaling, Convert hands back the cropped reference or the decoded picture itself.
    scaling_ = croppedWidth != outputWidth_ || croppedHeight != outputHeight_ || format != outputFormat_;
    if (!scaling_) return;
    // Each Adapt replaces the previous scaler, since its sizes and input format no longer match.
    scaler_.reset(sws_getContext(croppedWidth, croppedHeight, format, outputWidth_, outputHeight_,
                                 outputFormat_, scalerFlags_, nullptr, nullptr, nullptr));
    if (!scaler_) throw FFmpegException("Cannot get resampling context");
    if (scaled_->width != outputWidth_ || !scaled_->buf[0]) {
        av_frame_unref(scaled_.get());
        scaled_->width = outputWidth_;
        scaled_->height = outputHeight_;
        scaled_->format = outputFormat_;
        if (av_frame_get_buffer(scaled_.get(), 0) < 0)
            throw FFmpegException("Cannot allocate temp picture, check pix fmt");
    }
}

AVFrame* TCropScaler::Convert(const AVFrame* picture) {
    if (inputFormat_ == AV_PIX_FMT_NONE || Changed(picture))
        Adapt(picture->width, picture->height, static_cast<AVPixelFormat>(picture->format));

    const AVFrame* source = picture;
    // Cropping only moves the data pointers and shrinks width and height on a new reference; the
    // unaligned flag keeps the exact left band instead of rounding it for alignment.
    if (bands_.Any()) {
        av_frame_unref(cropped_.get());
        if (av_frame_ref(cropped_.get(), picture) < 0) throw std::bad_alloc();
        cropped_->crop_top = static_cast<size_t>(bands_.Top);
        cropped_->crop_bottom = static_cast<size_t>(bands_.Bottom);
        cropped_->crop_left = static_cast<size_t>(bands_.Left);
        cropped_->crop_right = static_cast<size_t>(bands_.Right);
        if (av_frame_apply_cropping(cropped_.get(), AV_FRAME_CROP_UNALIGNED) < 0)
            throw FFmpegException("error cropping picture");
        source = cropped_.get();
    }
    // The caller receives either its own picture or the cropped reference, never a copy.
    if (!scaling_) return const_cast<AVFrame*>(source);

    // An encoder that still holds the last picture keeps it; the next one gets a fresh buffer.
    if (av_frame_make_writable(scaled_.get()) < 0)
        throw FFmpegException("Cannot allocate temp picture, check pix fmt");
    // The full cropped height is scaled in one slice into the reusable output picture.
    sws_scale(scaler_.get(), source->data, source->linesize, 0, source->height, scaled_->data,
              scaled_->linesize);
    // Time stamps and other properties come from the decoded picture, since sws_scale copies only
    // pixels.
    av_frame_copy_props(scaled_.get(), picture);
    return scaled_.get();
}

}  // namespace zarvex
