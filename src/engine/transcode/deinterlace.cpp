/*
 * Deinterlaces a decoded frame with a vertical 1-2-1 filter. DeinterlaceBlend first uses the
 * format descriptor to check that every plane holds one byte per sample. It then runs BlendPlane
 * on each plane at that plane's own size. Chroma planes are sized by the descriptor's subsampling
 * shifts, rounded up. BlendPlane reads rows from the source plane and writes each blended row to
 * the matching row of the target plane.
 */
#include "engine/transcode/deinterlace.h"

#include <algorithm>
#include <cstdint>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zarvex {

namespace {

// Accepts only formats whose every component is 8 bits deep with a step of 1, so each sample is
// one byte in its own plane. A null descriptor, as returned for an unknown format, is refused.
bool IsPlanar8Bit(const AVPixFmtDescriptor* descriptor) {
    if (!descriptor ||
        (descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM |
                              AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_FLOAT)))
        return false;
    // A single-component format such as grey needs no planar flag. Packed multi-component layouts
    // are refused because BlendPlane treats neighbouring bytes of a plane as neighbouring samples.
    if (descriptor->nb_components > 1 && !(descriptor->flags & AV_PIX_FMT_FLAG_PLANAR)) return false;
    for (int i = 0; i < descriptor->nb_components; ++i) {
        if (descriptor->comp[i].depth != 8 || descriptor->comp[i].step != 1) return false;
    }
    return true;
}

void BlendPlane(const std::uint8_t* source, int sourceStride, std::uint8_t* target, int targetStride,
                int width, int height) {
    for (int y = 0; y < height; ++y) {
        // Edge rows are clamped: row 0 is its own upper neighbour and the last row its own lower
        // one. So a plane of height 1 comes out unchanged: (v + 2v + v + 2) >> 2 = v.
        const std::uint8_t* above = source + std::max(y - 1, 0) * sourceStride;
        const std::uint8_t* line = source + y * sourceStride;
        const std::uint8_t* below = source + std::min(y + 1, height - 1) * sourceStride;
        std::uint8_t* out = target + y * targetStride;
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>((above[x] + 2 * line[x] + below[x] + 2) >> 2);
    }
}

}  // namespace

bool DeinterlaceBlend(const AVFrame* source, AVFrame* target) {
    const auto format = static_cast<AVPixelFormat>(source->format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (!IsPlanar8Bit(descriptor)) return false;
    const int planes = av_pix_fmt_count_planes(format);
    for (int plane = 0; plane < planes; ++plane) {
        // Planes 1 and 2 are the chroma planes; plane 0 and a fourth (alpha) plane keep the full
        // frame size.
        const bool chroma = plane == 1 || plane == 2;
        // AV_CEIL_RSHIFT rounds up, so a width of 721 with log2_chroma_w 1 gives 361 chroma
        // samples.
        const int width = chroma ? AV_CEIL_RSHIFT(source->width, descriptor->log2_chroma_w) : source->width;
        const int height =
            chroma ? AV_CEIL_RSHIFT(source->height, descriptor->log2_chroma_h) : source->height;
        BlendPlane(source->data[plane], source->linesize[plane], target->data[plane], target->linesize[plane],
                   width, height);
    }
    return true;
}

}  // namespace zarvex
