#pragma once

// The filter graph of one video output stream in filter mode ("vf", or a source shown turned):
// buffer source "src" (time base 1/1000000) -> optional turn upright -> optional crop -> optional
// scale -> the user's chain -> buffersink "out", which accepts the encoder's pixel format only.

#include <string>

#include "engine/services/ff_ptr.h"

namespace zarvex {

struct TFilterGraphSetup {
    // The decoded pictures.
    int InputWidth = 0;
    int InputHeight = 0;
    AVPixelFormat InputFormat = AV_PIX_FMT_NONE;
    AVRational InputSampleAspect{0, 1};
    // Clockwise turn that makes the pictures upright (0, 90, 180, 270), done first: the crop, the
    // size and the chain are those of the upright picture.
    int Rotation = 0;
    // Legacy crop bands, taken off first.
    int CropTop = 0;
    int CropBottom = 0;
    int CropLeft = 0;
    int CropRight = 0;
    // The size asked of the encoder: a scale filter goes in when the cropped size differs.
    int Width = 0;
    int Height = 0;
    AVPixelFormat OutputFormat = AV_PIX_FMT_NONE;
    int ScalerFlags = 0;
    std::string Chain;  // the user's chain as given; empty: none
};

class TVideoFilterGraph {
public:
    // Builds and configures the graph; raises FFmpegException with the library's error text.
    void Configure(const TFilterGraphSetup& setup);
    // The same graph for pictures of another size or format.
    void Reconfigure(int width, int height, AVPixelFormat format);

    // The input the graph was built for.
    bool Accepts(const AVFrame* picture) const;

    int OutputWidth() const;
    int OutputHeight() const;
    AVRational OutputSampleAspect() const;
    AVRational OutputTimeBase() const;

    // picture->pts in microseconds; the caller keeps its reference.
    void Push(AVFrame* picture);
    // The next filtered picture into out (unreferenced first); false when none is ready.
    bool Pull(AVFrame* out);

private:
    TFilterGraphSetup setup_;
    AVFilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
};

// The job builder writes crops in the old order "crop=left:top:width:height"; today's crop filter
// reads four plain numbers as width:height:x:y. Such entries of a chain are rewritten with named
// arguments; every other entry stays as it is.
std::string RewriteLegacyCrop(const std::string& chain);

}  // namespace zarvex
