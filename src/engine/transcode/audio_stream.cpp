// A new audio stream: stream copy, or the encoder and its sound parameters.
#include <utility>

#include "engine/services/ff_logger.h"
#include "engine/transcode/encoder_choices.h"
#include "engine/transcode/output_streams.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/common.h>
}

namespace zarvex {

namespace {

// The option layout when it has the option channel count, else the usual layout for the count.
void SetChannelLayout(AVCodecContext* encoder, const TOptionState& state) {
    // Clears whatever layout the encoder already holds before the new one is written into it.
    av_channel_layout_uninit(&encoder->ch_layout);
    // The mask is used only when its bit count matches the channel count: mask 0x3 (two bits) with
    // 2 channels is used, but with 6 channels the default 6-channel layout is taken instead; a
    // zero mask always takes the default.
    if (state.ChannelLayout && av_popcount64(state.ChannelLayout) == state.Channels) {
        av_channel_layout_from_mask(&encoder->ch_layout, state.ChannelLayout);
    } else {
        av_channel_layout_default(&encoder->ch_layout, state.Channels);
    }
}

void SetSoundParameters(AVCodecContext* encoder, const AVCodec* codec, const TOptionState& state,
                        const void* sender) {
    // Values at or below -99999 leave quality-based encoding off.
    if (state.AudioQScale > -99999) {
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        // The scale is turned into lambda units: qscale 2 gives 2 * 118 = 236.
        encoder->global_quality = static_cast<int>(FF_QP2LAMBDA * state.AudioQScale);
    }
    SetChannelLayout(encoder, state);
    // Both helpers pick from what the codec declares it supports, so the values set may differ
    // from the options.
    encoder->sample_fmt = SupportedSampleFormat(codec, state.SampleFormat);
    encoder->sample_rate = ClosestSampleRate(codec, state.SampleRate);
    if (encoder->sample_rate != state.SampleRate) {
        TFFLogger::Instance().LogFmt(sender, llWarning,
                                     "Requested sampling rate unsupported using closest supported (%d)",
                                     encoder->sample_rate);
    }
}

}  // namespace

TOutputStream PrepareAudioStream(const TTaskOptions& options, const TOutputFile& file, TStreamSettings taken,
                                 const void* sender) {
    const TOptionState& state = options.State();
    const AVFormatContext* output = file.Context.get();
    TOutputStream slot;
    const AVCodec* codec =
        StartSlot(slot, options, output, taken, AVMEDIA_TYPE_AUDIO, state.AudioCodecTag, true, sender);
    // Under stream copy no encoder is chosen, so the layout and rate are written as given for the
    // muxer's header.
    if (slot.StreamCopy) {
        SetChannelLayout(slot.Encoder.get(), state);
        slot.Encoder->sample_rate = state.SampleRate;
    } else {
        SetSoundParameters(slot.Encoder.get(), codec, state, sender);
    }
    // A time base of 1/rate makes time stamps count samples, e.g. 1/44100; a zero rate leaves the
    // time base as it was.
    if (slot.Encoder->sample_rate > 0) slot.Encoder->time_base = AVRational{1, slot.Encoder->sample_rate};
    SetHeaderFlags(slot.Encoder.get(), output->oformat, state.VideoGlobalHeader);
    return slot;
}

}  // namespace zarvex
