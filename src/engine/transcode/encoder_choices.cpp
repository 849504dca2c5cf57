/*
 * Fits the parameters asked of a new output stream to the lists an encoder publishes, and also
 * converts aspects and parses rate-control overrides. Each chooser returns the request unchanged
 * when the encoder is null or publishes no list. Otherwise it returns the matching entry, or the
 * list's first or nearest one. The pixel, sample-format and sample-rate lists end at
 * AV_PIX_FMT_NONE, AV_SAMPLE_FMT_NONE and 0 respectively.
 */
#include "engine/transcode/encoder_choices.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

// MJPEG writes limited-range YUV only when non-standard files are allowed.
bool RefusedByStrictMjpeg(const AVCodec* encoder, AVPixelFormat format, int strictness) {
    // Only MJPEG is affected, and only while strictness is above FF_COMPLIANCE_UNOFFICIAL; at or
    // below that level, any listed format passes.
    if (encoder->id != AV_CODEC_ID_MJPEG || strictness <= FF_COMPLIANCE_UNOFFICIAL) return false;
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUV422P || format == AV_PIX_FMT_YUV444P;
}

}  // namespace

AVRational NearestFrameRate(const AVCodec* encoder, AVRational rate) {
    if (!encoder || !encoder->supported_framerates) return rate;
    // av_find_nearest_q_idx gives the index of the listed rate closest to rate, so the result is
    // an entry of the list.
    return encoder->supported_framerates[av_find_nearest_q_idx(rate, encoder->supported_framerates)];
}

AVPixelFormat SupportedPixelFormat(const AVCodec* encoder, AVPixelFormat requested, int strictness) {
    if (!encoder || !encoder->pix_fmts) return requested;
    for (const AVPixelFormat* format = encoder->pix_fmts; *format != AV_PIX_FMT_NONE; ++format) {
        // An MJPEG refusal falls through to the first listed format even when the requested one is
        // in the list.
        if (*format == requested && !RefusedByStrictMjpeg(encoder, requested, strictness)) return requested;
    }
    return encoder->pix_fmts[0];
}

AVSampleFormat SupportedSampleFormat(const AVCodec* encoder, AVSampleFormat requested) {
    if (!encoder || !encoder->sample_fmts) return requested;
    for (const AVSampleFormat* format = encoder->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format) {
        if (*format == requested) return requested;
    }
    return encoder->sample_fmts[0];
}

int ClosestSampleRate(const AVCodec* encoder, int rate) {
    if (!encoder || !encoder->supported_samplerates) return rate;
    int best = rate;
    // Starting at LONG_MAX lets the first listed rate win the first comparison. The strict < keeps
    // the earlier of two equally close rates: 36000 against a list of 24000 and 48000 gives 24000.
    long bestDistance = LONG_MAX;
    for (const int* listed = encoder->supported_samplerates; *listed; ++listed) {
        const long distance = std::labs(static_cast<long>(rate) - *listed);
        if (distance < bestDistance) {
            best = *listed;
            bestDistance = distance;
        }
    }
    return best;
}

AVRational SampleAspectOf(double displayAspect, int width, int height) {
    // Sample aspect = display aspect × height / width. For example, 16:9 at 720x576 gives 1.778 ×
    // 576 / 720 ≈ 1.422, which av_d2q turns into 64/45 within the limit of 255.
    const double sampleAspect =
        width > 0 && height > 0 ? displayAspect * height / width : displayAspect * 3.0 / 4.0;
    return av_d2q(sampleAspect, 255);
}

std::vector<RcOverride> ParseRcOverride(const std::string& text) {
    std::vector<RcOverride> overrides;
    if (text.empty()) return overrides;
    // Each pass parses at entry. When a '/' is found, the loop's ++entry steps past it to the next
    // entry.
    for (const char* entry = text.c_str();; ++entry) {
        RcOverride item{};
        int q = 0;
        // Text after the three numbers is ignored by sscanf. An entry lacking any of them throws,
        // so a trailing '/' also throws, since the empty rest yields no numbers.
        if (std::sscanf(entry, "%d,%d,%d", &item.start_frame, &item.end_frame, &q) != 3)
            throw FFmpegException("error parsing rc_override");
        // For example, "0,100,5" gives fixed quantiser 5 with factor 1. "101,200,-80" gives qscale
        // 0 with quality factor 0.8, and q = 0 gives factor 0.
        if (q > 0) {
            item.qscale = q;
            item.quality_factor = 1.0f;
        } else {
            item.qscale = 0;
            item.quality_factor = -q / 100.0f;
        }
        overrides.push_back(item);
        entry = std::strchr(entry, '/');
        if (!entry) break;
    }
    return overrides;
}

}  // namespace zarvex
