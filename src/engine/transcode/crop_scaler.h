#pragma once

// Legacy crop and scale of one video output stream outside filter mode: the crop bands are taken
// off by frame cropping, and a scaler, made when the cropped picture and the encoder differ in
// size or format, converts into a picture kept for the run. Pictures that change size mid-stream
// get their bands rescaled in proportion (even numbers) and a new scaler.

#include "engine/services/ff_ptr.h"

namespace zarvex {

struct TCropBands {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    bool Any() const { return Top || Bottom || Left || Right; }
};

class TCropScaler {
public:
    // reference: the decoder's size the bands were given for; output: the encoder's picture.
    TCropScaler(TCropBands bands, int referenceWidth, int referenceHeight, int outputWidth, int outputHeight,
                AVPixelFormat outputFormat, int scalerFlags);

    // Whether the picture differs in size or format from the last one (the first never does).
    bool Changed(const AVFrame* picture) const;
    // The picture to encode: the decoded one cropped (a reference) or scaled (the stream's own
    // picture). Raises FFmpegException "Cannot get resampling context" when no scaler can be made,
    // "error cropping picture" when the bands do not fit.
    AVFrame* Convert(const AVFrame* picture);

    const TCropBands& Bands() const { return bands_; }

private:
    void Adapt(int width, int height, AVPixelFormat format);

    const TCropBands given_;
    TCropBands bands_;
    const int referenceWidth_;
    const int referenceHeight_;
    const int outputWidth_;
    const int outputHeight_;
    const AVPixelFormat outputFormat_;
    const int scalerFlags_;
    int inputWidth_ = 0;
    int inputHeight_ = 0;
    AVPixelFormat inputFormat_ = AV_PIX_FMT_NONE;
    bool scaling_ = false;
    SwsContextPtr scaler_;
    AVFramePtr cropped_;
    AVFramePtr scaled_;
};

}  // namespace zarvex
