/*
 * Decides which stream kinds a new output file gets. WantedKinds first builds a request from copy
 * flags, named codecs and the format's default codecs. It then intersects that request with the
 * kinds that InputKinds finds among the streams the inputs still read. Finally, it clears any kind
 * the state disables, so a disabled kind is never wanted.
 */
#include "engine/transcode/output_kinds.h"

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

// The kinds the inputs offer, as wanted kinds.
TWantedKinds InputKinds(const std::vector<TInputFile>& inputs, bool join) {
    TWantedKinds offered;
    // When joining, only the first input is scanned; an empty inputs vector is never indexed.
    const std::size_t count = join && !inputs.empty() ? 1 : inputs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const AVFormatContext* input = inputs[i].Context.get();
        for (unsigned s = 0; s < input->nb_streams; ++s) {
            const AVStream* stream = input->streams[s];
            // Streams discarded by program selection or by a disabled kind offer nothing.
            if (stream->discard == AVDISCARD_ALL) continue;
            switch (stream->codecpar->codec_type) {
                case AVMEDIA_TYPE_VIDEO:
                    if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) offered.Video = true;
                    break;
                case AVMEDIA_TYPE_AUDIO:
                    offered.Audio = true;
                    break;
                case AVMEDIA_TYPE_SUBTITLE:
                    offered.Subtitle = true;
                    break;
                // These kinds never become output streams, so they are passed over. Any other
                // value, including out-of-range ones, throws.
                case AVMEDIA_TYPE_UNKNOWN:
                case AVMEDIA_TYPE_DATA:
                case AVMEDIA_TYPE_ATTACHMENT:
                    break;
                default:
                    throw FFmpegException(
                        "check_audio_video_sub_inputs fail: invalid codec_type of input file");
            }
        }
    }
    return offered;
}

}  // namespace

TWantedKinds WantedKinds(const AVOutputFormat* format, const TOptionState& state,
                         const std::vector<TInputFile>& inputs, bool join) {
    TWantedKinds wanted;
    wanted.Video =
        state.VideoStreamCopy || format->video_codec != AV_CODEC_ID_NONE || !state.VideoCodecName.empty();
    wanted.Audio =
        state.AudioStreamCopy || format->audio_codec != AV_CODEC_ID_NONE || !state.AudioCodecName.empty();
    wanted.Subtitle = state.SubtitleStreamCopy || !state.SubtitleCodecName.empty();
    // With no inputs at all, the request is not narrowed.
    if (!inputs.empty()) {
        const TWantedKinds offered = InputKinds(inputs, join);
        wanted.Video = wanted.Video && offered.Video;
        wanted.Audio = wanted.Audio && offered.Audio;
        wanted.Subtitle = wanted.Subtitle && offered.Subtitle;
    }
    // The disable flags are applied last, so they win even when a codec is named or copying is
    // requested.
    wanted.Video = wanted.Video && !state.VideoDisabled;
    wanted.Audio = wanted.Audio && !state.AudioDisabled;
    wanted.Subtitle = wanted.Subtitle && !state.SubtitleDisabled;
    return wanted;
}

}  // namespace zarvex
