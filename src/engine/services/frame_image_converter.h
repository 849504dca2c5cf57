#pragma once

#include "engine/services/bgr_image.h"
#include "engine/services/ff_ptr.h"

namespace zarvex {

// Video frames to BGR24 images and back, with scalers cached for the task's lifetime: a frame
// already in BGR24 is copied row by row, any other format goes through a bicubic scaler of the same
// size.
class TFrameImageConverter {
public:
    // The frame into the image, resized to the frame. False when no scaler from the frame's format
    // can be made.
    bool ToImage(const AVFrame& frame, TBgrImage& image);
    // The frame into the top left corner of an image at least as large, the rest left as it is.
    // False when the image is smaller or no scaler from the frame's format can be made.
    bool IntoImage(const AVFrame& frame, TBgrImage& image);
    // The image (of the frame's size) back into the frame's own buffers and format. False when no
    // scaler to the frame's format can be made.
    bool FromImage(const TBgrImage& image, AVFrame& frame);

private:
    SwsContextPtr toImage_;
    SwsContextPtr fromImage_;
};

}  // namespace zarvex
