/*
 * Moves parameters between the option state and an input. Before opening, InputOpenOptions turns
 * state fields into demuxer options. After analysis, SelectProgram limits reading to one program's
 * streams. TakeVideoParameters and TakeAudioParameters then copy the decoder's picture and sound
 * parameters back into the state. DisplayAspectOf computes the aspect that the video path stores.
 */
#include "engine/transcode/input_parameters.h"

#include <string>
#include <utility>

#include "engine/options/private_options.h"
#include "engine/services/display_rotation.h"
#include "engine/services/ff_logger.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zarvex {

AVDictionaryPtr InputOpenOptions(const TOptionState& state, int videoChannel) {
    AVDictionaryPtr options;
    // Every value goes in as text because dictionary options are strings.
    const auto set = [&options](const char* key, const std::string& value) {
        SetDictionaryEntry(options, key, value.c_str());
    };
    set("sample_rate", std::to_string(state.SampleRate));
    set("channels", std::to_string(state.Channels));
    // A rate of 25/1 becomes "25/1". A zero or negative part adds no entry, leaving the demuxer's
    // default.
    if (state.FrameRate.num > 0 && state.FrameRate.den > 0)
        set("framerate", std::to_string(state.FrameRate.num) + "/" + std::to_string(state.FrameRate.den));
    if (state.FrameWidth > 0 && state.FrameHeight > 0)
        set("video_size", std::to_string(state.FrameWidth) + "x" + std::to_string(state.FrameHeight));
    // av_get_pix_fmt_name gives null for AV_PIX_FMT_NONE or an unknown value, and then no
    // pixel_format entry is added.
    if (const char* name = av_get_pix_fmt_name(state.PixelFormat)) set("pixel_format", name);
    if (videoChannel != 0) set("channel", std::to_string(videoChannel));
    if (!state.VideoStandard.empty()) set("standard", state.VideoStandard);
    return options;
}

bool SelectProgram(AVFormatContext* input, int programId) {
    // Every stream is discarded first, so streams of no program, or only of other programs, stay
    // discarded.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        input->streams[i]->discard = AVDISCARD_ALL;
    bool found = false;
    for (unsigned p = 0; p < input->nb_programs; ++p) {
        AVProgram* program = input->programs[p];
        if (program->id != programId) {
            program->discard = AVDISCARD_ALL;
            continue;
        }
        found = true;
        // The streams listed by a matching program are read again. If several programs share the
        // id, the streams of each of them are kept.
        for (unsigned s = 0; s < program->nb_stream_indexes; ++s)
            input->streams[program->stream_index[s]]->discard = AVDISCARD_DEFAULT;
    }
    return found;
}

double DisplayAspectOf(AVRational streamSampleAspect, AVRational codecSampleAspect, int width, int height) {
    if (width <= 0 || height <= 0) return 4.0 / 3.0;
    // A stream aspect with a zero numerator counts as unset, and the codec's aspect is used
    // instead.
    const AVRational sampleAspect = streamSampleAspect.num ? streamSampleAspect : codecSampleAspect;
    const double aspect =
        sampleAspect.num > 0 && sampleAspect.den > 0 ? av_q2d(sampleAspect) * width / height : 0.0;
    // For example, sample aspect 16/15 at 720x576 gives 1.0667 × 1.25 ≈ 1.333. A missing or
    // non-positive aspect falls back to 720 / 576 = 1.25.
    return aspect > 0 ? aspect : static_cast<double>(width) / height;
}

void TakeVideoParameters(TOptionState& state, const AVStream* stream, const AVCodecContext* decoder,
                         const void* sender) {
    state.FrameWidth = decoder->width;
    state.FrameHeight = decoder->height;
    state.FrameAspectRatio = DisplayAspectOf(stream->sample_aspect_ratio, decoder->sample_aspect_ratio,
                                             decoder->width, decoder->height);
    state.PixelFormat = decoder->pix_fmt == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : decoder->pix_fmt;
    // lowres divides by a power of two: 1920x1080 with lowres 1 becomes 960x540. The aspect was
    // computed from the full size, and halving both sides keeps it.
    if (decoder->lowres > 0) {
        state.FrameWidth >>= decoder->lowres;
        state.FrameHeight >>= decoder->lowres;
    }
    // The engine turns pictures upright before anything else, so sizes are those of the upright picture.
    if (TurnsSideways(DisplayRotation(stream))) {
        std::swap(state.FrameWidth, state.FrameHeight);
        // A quarter turn inverts the aspect, so 16:9 becomes 9:16.
        state.FrameAspectRatio = 1.0 / state.FrameAspectRatio;
    }

    // The codec's own idea of the rate is the average one the demuxer measured.
    const AVRational codecRate = stream->avg_frame_rate;
    const AVRational containerRate = stream->r_frame_rate;
    if (codecRate.num > 0 && codecRate.den > 0 && containerRate.num > 0 && containerRate.den > 0 &&
        av_cmp_q(codecRate, containerRate) != 0 && state.Verbosity >= 0) {
        TFFLogger::Instance().LogFmt(sender, llInfo,
                                     "Seems stream %d codec frame rate differs from container frame rate: "
                                     "%2.2f (%d/%d) -> %2.2f (%d/%d)",
                                     stream->index, av_q2d(codecRate), codecRate.num, codecRate.den,
                                     av_q2d(containerRate), containerRate.num, containerRate.den);
    }
    // The state keeps the container's r_frame_rate, whether or not it matched the average.
    state.FrameRate = containerRate;
}

void TakeAudioParameters(TOptionState& state, const AVCodecContext* decoder) {
    const AVChannelLayout& layout = decoder->ch_layout;
    // Only a native-order layout has a bit mask. Other orders store 0, so the layout is unknown
    // while the channel count is still taken.
    state.ChannelLayout = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    // A zero channel count or sample rate leaves the state's previous value.
    if (layout.nb_channels > 0) state.Channels = layout.nb_channels;
    if (decoder->sample_rate > 0) state.SampleRate = decoder->sample_rate;
    state.SampleFormat = decoder->sample_fmt;
}

}  // namespace zarvex
