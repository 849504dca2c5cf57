/*
 * Builds output streams in two steps. A Prepare function fills a TOutputStream slot through
 * StartSlot, which creates the encoder context for a stream copy or for the named or
 * format-default encoder. It then sets kind-specific parameters and header flags. AttachStream
 * afterwards adds the library stream and moves the slot, with its encoder context, copy flag and
 * bitstream filters, into the file.
 */
#include "engine/transcode/output_streams.h"

#include <new>
#include <utility>

#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/codec_lookup.h"

namespace zarvex {

AVCodecContextPtr NewEncoderContext(const AVCodec* encoder, AVMediaType type, AVCodecID id, int threads,
                                    std::uint32_t tag) {
    AVCodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) throw std::bad_alloc();
    context->codec_type = type;
    context->codec_id = id;
    context->thread_count = threads;
    // A zero tag leaves the context's default, so the muxer picks the tag.
    if (tag) context->codec_tag = tag;
    return context;
}

AVCodecID DefaultCodecId(const AVFormatContext* output, AVMediaType type) {
    // Gives the format's default codec for the kind, which av_guess_codec may refine by the file
    // name; AV_CODEC_ID_NONE when there is none.
    return av_guess_codec(output->oformat, nullptr, output->url, nullptr, type);
}

const AVCodec* StartSlot(TOutputStream& slot, const TTaskOptions& options, const AVFormatContext* output,
                         TStreamSettings& taken, AVMediaType type, std::uint32_t tag, bool formatDefault,
                         const void* sender) {
    const int threads = options.State().ThreadCount;
    slot.StreamCopy = taken.StreamCopy;
    // The filters are moved out of taken, which is why taken is not const; the caller's copy loses
    // them.
    slot.BitstreamFilters = std::move(taken.BitstreamFilters);
    if (slot.StreamCopy) {
        // A copied stream gets a generic context with codec id NONE, and no encoder is looked up.
        slot.Encoder = NewEncoderContext(nullptr, type, AV_CODEC_ID_NONE, threads, tag);
        return nullptr;
    }
    slot.NamedEncoder = FindNamedCodec(taken.CodecName, type, true, Strictness(options, type), sender);
    // The encoder is chosen in this order: the named encoder, else the format's default when
    // formatDefault allows it, else no codec id.
    const AVCodecID id = slot.NamedEncoder ? slot.NamedEncoder->id
                         : formatDefault   ? DefaultCodecId(output, type)
                                           : AV_CODEC_ID_NONE;
    // avcodec_find_encoder gives null for AV_CODEC_ID_NONE or for an id without an encoder, and
    // the context is then generic.
    const AVCodec* codec = slot.NamedEncoder ? slot.NamedEncoder : avcodec_find_encoder(id);
    slot.Encoder = NewEncoderContext(codec, type, id, threads, tag);
    // This runs after the context exists, so options set by name override the encoder's defaults.
    options.PrepareEncoder(slot.Encoder.get());
    return codec;
}

void SetHeaderFlags(AVCodecContext* encoder, const AVOutputFormat* format, int videoGlobalHeader) {
    const bool video = encoder->codec_type == AVMEDIA_TYPE_VIDEO;
    const int setting = video ? videoGlobalHeader : 0;
    // For example, setting 0 on a format flagged AVFMT_GLOBALHEADER gives global headers, while 2
    // gives only local headers even on such a format, and 3 gives both. Non-video kinds always
    // follow the format's flag.
    if ((setting & 1) || (setting == 0 && (format->flags & AVFMT_GLOBALHEADER)))
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (setting & 2) encoder->flags2 |= AV_CODEC_FLAG2_LOCAL_HEADER;
}

int Strictness(const TTaskOptions& options, AVMediaType type) {
    return options.Generic().CodecTemplate(type)->strict_std_compliance;
}

TOutputStream PrepareSubtitleStream(const TTaskOptions& options, const TOutputFile& file,
                                    TStreamSettings taken, const void* sender) {
    const TOptionState& state = options.State();
    TOutputStream slot;
    // Without a name there is no encoder: the format's default rarely suits the input's subtitles.
    StartSlot(slot, options, file.Context.get(), taken, AVMEDIA_TYPE_SUBTITLE, state.SubtitleCodecTag, false,
              sender);
    if (slot.StreamCopy) return slot;
    // The encoders refuse to open without a time base; the run hands them microseconds.
    slot.Encoder->time_base = AV_TIME_BASE_Q;
    SetHeaderFlags(slot.Encoder.get(), file.Context->oformat, state.VideoGlobalHeader);
    return slot;
}

void AttachStream(TOutputFile& file, TOutputStream slot, const std::string& language) {
    AVStream* stream = avformat_new_stream(file.Context.get(), nullptr);
    if (!stream) throw FFmpegException("Could not alloc stream");
    const auto index = static_cast<std::size_t>(stream->index);
    // Stream ids come from the file's map by index; streams past the end of the map get id 0.
    stream->id = index < file.StreamIds.size() ? file.StreamIds[index] : 0;

    // What the stream is; the run preparation fills in the rest from the encoder.
    const AVCodecContext* encoder = slot.Encoder.get();
    stream->codecpar->codec_type = encoder->codec_type;
    stream->codecpar->codec_id = encoder->codec_id;
    stream->codecpar->codec_tag = encoder->codec_tag;
    // Only video carries a sample aspect on the stream.
    if (encoder->codec_type == AVMEDIA_TYPE_VIDEO) stream->sample_aspect_ratio = encoder->sample_aspect_ratio;
    if (!language.empty()) av_dict_set(&stream->metadata, "language", language.c_str(), 0);

    slot.Stream = stream;
    // The slot is moved in only after avformat_new_stream succeeds, so a failed allocation leaves
    // Streams unchanged.
    file.Streams.push_back(std::move(slot));
}

}  // namespace zarvex
