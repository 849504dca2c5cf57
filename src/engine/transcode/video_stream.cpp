// A new video stream: stream copy, or the encoder and its picture parameters.
#include <cstring>
#include <new>
#include <utility>

#include "engine/transcode/encoder_choices.h"
#include "engine/transcode/output_streams.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace zarvex {

namespace {

// The encoder frees its matrices and overrides with av_free, so they are allocated that way.
std::uint16_t* LibraryMatrix(const TQuantMatrix& matrix) {
    // Copies the whole TQuantMatrix bytewise, so its data must be contiguous 16-bit values.
    auto* copy = static_cast<std::uint16_t*>(av_malloc(sizeof(TQuantMatrix)));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, matrix.data(), sizeof(TQuantMatrix));
    return copy;
}

void SetRateControlOverrides(AVCodecContext* encoder, const std::string& text) {
    const std::vector<RcOverride> overrides = ParseRcOverride(text);
    // No overrides leaves the encoder's override fields as they were.
    if (overrides.empty()) return;
    auto* items = static_cast<RcOverride*>(av_malloc_array(overrides.size(), sizeof(RcOverride)));
    if (!items) throw std::bad_alloc();
    std::memcpy(items, overrides.data(), overrides.size() * sizeof(RcOverride));
    encoder->rc_override = items;
    encoder->rc_override_count = static_cast<int>(overrides.size());
}

void SetPictureParameters(AVCodecContext* encoder, const AVCodec* codec, const TOptionState& state,
                          AVPixelFormat pixelFormat) {
    // A missing or nonpositive rate falls back to 25/1; without ForceFps it is moved to the
    // nearest one the codec supports.
    AVRational rate =
        state.FrameRate.num > 0 && state.FrameRate.den > 0 ? state.FrameRate : AVRational{25, 1};
    if (!state.ForceFps) rate = NearestFrameRate(codec, rate);
    encoder->framerate = rate;
    // One tick per frame: e.g. 30000/1001 gives a time base of 1001/30000, so pts count frames.
    encoder->time_base = av_inv_q(rate);
    encoder->width = state.FrameWidth;
    encoder->height = state.FrameHeight;
    encoder->sample_aspect_ratio =
        SampleAspectOf(state.FrameAspectRatio, state.FrameWidth, state.FrameHeight);
    // The asked format, or one the codec supports, judged with the encoder's compliance level.
    encoder->pix_fmt = SupportedPixelFormat(codec, pixelFormat, encoder->strict_std_compliance);
}

void SetQualityParameters(AVCodecContext* encoder, const TOptionState& state) {
    // A GOP size of 0 makes every picture an intra picture.
    if (state.IntraOnly) encoder->gop_size = 0;
    // SameQuality also turns on fixed quality; with a qscale of 0 the global quality is 0 and each
    // picture's own quality is set later; a qscale of 3 gives 3 × 118 = 354.
    if (state.VideoQScale > 0 || state.SameQuality) {
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = static_cast<int>(FF_QP2LAMBDA * state.VideoQScale);
    }
    if (state.IntraMatrix) encoder->intra_matrix = LibraryMatrix(*state.IntraMatrix);
    if (state.InterMatrix) encoder->inter_matrix = LibraryMatrix(*state.InterMatrix);
    SetRateControlOverrides(encoder, state.RcOverride);
    // Unset initial occupancy becomes three quarters of the buffer: e.g. a buffer of 2000 gives
    // 1500.
    if (encoder->rc_initial_buffer_occupancy == 0)
        encoder->rc_initial_buffer_occupancy = encoder->rc_buffer_size * 3 / 4;
    // The motion-estimation threshold has no encoder field any more; "me_threshold" is not applied.
    encoder->intra_dc_precision = state.IntraDcPrecision - 8;
    if (state.ComputePsnr) encoder->flags |= AV_CODEC_FLAG_PSNR;
    // Pass 1 and pass 2 exclude each other, since PassNumber has one value.
    if (state.PassNumber == 1) encoder->flags |= AV_CODEC_FLAG_PASS1;
    if (state.PassNumber == 2) encoder->flags |= AV_CODEC_FLAG_PASS2;
}

}  // namespace

TOutputStream PrepareVideoStream(const TTaskOptions& options, const TOutputFile& file, TStreamSettings taken,
                                 const void* sender) {
    const TOptionState& state = options.State();
    const AVFormatContext* output = file.Context.get();
    TOutputStream slot;
    const AVCodec* codec =
        StartSlot(slot, options, output, taken, AVMEDIA_TYPE_VIDEO, state.VideoCodecTag, true, sender);
    AVCodecContext* encoder = slot.Encoder.get();
    // Stream copy sets only the sample aspect; no picture or quality parameters are set.
    if (slot.StreamCopy) {
        encoder->sample_aspect_ratio =
            SampleAspectOf(state.FrameAspectRatio, state.FrameWidth, state.FrameHeight);
    } else {
        SetPictureParameters(encoder, codec, state, taken.PixelFormat);
        SetQualityParameters(encoder, state);
    }
    // The global header choice is applied to copied and encoded streams alike.
    SetHeaderFlags(encoder, output->oformat, state.VideoGlobalHeader);
    return slot;
}

}  // namespace zarvex
