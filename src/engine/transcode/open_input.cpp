// Opening an input: the demuxer, its streams, and what the option state takes from them.
#include <algorithm>
#include <new>

#include "engine/services/codec_lock.h"
#include "engine/services/error_text.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/file_url.h"
#include "engine/transcode/codec_lookup.h"
#include "engine/transcode/custom_ffmpeg.h"
#include "engine/transcode/input_parameters.h"

namespace zarvex {

namespace {

// The decoders named for the input, one per kind.
struct TNamedDecoders {
    // Each stays null unless FindNamedCodec returns a decoder for the kind's name.
    const AVCodec* Video = nullptr;
    const AVCodec* Audio = nullptr;
    const AVCodec* Subtitle = nullptr;

    // Used for every stream. Data, attachment and unknown streams get null, and StreamRecord then
    // falls back to the decoder found by codec id.
    const AVCodec* Of(AVMediaType type) const {
        switch (type) {
            case AVMEDIA_TYPE_VIDEO:
                return Video;
            case AVMEDIA_TYPE_AUDIO:
                return Audio;
            case AVMEDIA_TYPE_SUBTITLE:
                return Subtitle;
            default:
                return nullptr;
        }
    }
};

TNamedDecoders FindNamedDecoders(const TTaskOptions& options, const TInputSettings& taken,
                                 const void* sender) {
    // Each lookup gets the strict_std_compliance of that kind's codec template from the generic
    // options.
    const auto find = [&](const std::string& name, AVMediaType type) {
        return FindNamedCodec(name, type, false, options.Generic().CodecTemplate(type)->strict_std_compliance,
                              sender);
    };
    return {find(taken.VideoCodecName, AVMEDIA_TYPE_VIDEO), find(taken.AudioCodecName, AVMEDIA_TYPE_AUDIO),
            find(taken.SubtitleCodecName, AVMEDIA_TYPE_SUBTITLE)};
}

// The demuxer is told which decoders to use while it analyses the streams.
void ForceDecoders(AVFormatContext* input, const TNamedDecoders& decoders, bool pgmYuv) {
    // Setting both the id and the codec makes the demuxer's probing use the named decoder rather
    // than one it would pick itself.
    if (decoders.Video) {
        input->video_codec_id = decoders.Video->id;
        input->video_codec = decoders.Video;
    }
    if (decoders.Audio) {
        input->audio_codec_id = decoders.Audio->id;
        input->audio_codec = decoders.Audio;
    }
    if (decoders.Subtitle) {
        input->subtitle_codec_id = decoders.Subtitle->id;
        input->subtitle_codec = decoders.Subtitle;
    }
    // PGMYUV compatibility overrides only the id, after any named video decoder has been set, so
    // video_codec may still hold that decoder.
    if (pgmYuv) input->video_codec_id = AV_CODEC_ID_PGMYUV;
}

bool IsKnownMediaType(AVMediaType type) {
    // AVMEDIA_TYPE_UNKNOWN is -1, so the range covers "unknown" plus every defined type. Values
    // outside it make StreamRecord throw.
    return type >= AVMEDIA_TYPE_UNKNOWN && type < AVMEDIA_TYPE_NB;
}

// A decoder context with the stream's parameters; not opened.
AVCodecContextPtr NewDecoderContext(const AVStream* stream, const AVCodec* decoder, int threads) {
    // Allocating with a null decoder still yields a generic context, so a stream without a decoder
    // gets a record too.
    AVCodecContextPtr context(avcodec_alloc_context3(decoder));
    if (!context) throw std::bad_alloc();
    if (const int result = avcodec_parameters_to_context(context.get(), stream->codecpar); result < 0)
        throw FFmpegException(ErrorText("avcodec_parameters_to_context", result));
    // pkt_timebase tells the decoder in which time base the stream's packet timestamps are
    // counted.
    context->pkt_timebase = stream->time_base;
    context->thread_count = threads;
    return context;
}

// The record of one input stream. The option state takes the picture or sound parameters of
// the streams that are read, and the kinds it disables are discarded.
TInputStream StreamRecord(TTaskOptions& options, AVStream* stream, const AVCodec* namedDecoder,
                          const void* sender) {
    TOptionState& state = options.State();
    const AVMediaType type = stream->codecpar->codec_type;
    if (!IsKnownMediaType(type)) throw FFmpegException("invalid codec_type");
    TInputStream record;
    record.NamedDecoder = namedDecoder;
    record.Decoder = NewDecoderContext(
        stream, namedDecoder ? namedDecoder : avcodec_find_decoder(stream->codecpar->codec_id),
        state.ThreadCount);
    AVCodecContext* decoder = record.Decoder.get();
    // Streams of other programs, and cover art, are no source of the picture or sound.
    const bool read = stream->discard != AVDISCARD_ALL;
    switch (type) {
        case AVMEDIA_TYPE_VIDEO:
            options.Generic().CopyCodecOptions(decoder, type, kVideoDecoderMask);
            // Cover art is skipped here so that a still image cannot set the state's frame size,
            // aspect or rate.
            if (read && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
                TakeVideoParameters(state, stream, decoder, sender);
            // VideoDisabled discards the stream outright. Otherwise a VideoDiscard level applies
            // only to streams still read, so it never revives a stream that program selection
            // discarded.
            if (state.VideoDisabled) {
                stream->discard = AVDISCARD_ALL;
            } else if (state.VideoDiscard && read) {
                stream->discard = static_cast<AVDiscard>(state.VideoDiscard);
            }
            break;
        case AVMEDIA_TYPE_AUDIO:
            options.Generic().CopyCodecOptions(decoder, type, kAudioDecoderMask);
            // Only streams still read overwrite the state's sound parameters; each later one
            // replaces the earlier.
            if (read) TakeAudioParameters(state, decoder);
            if (state.AudioDisabled) stream->discard = AVDISCARD_ALL;
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            if (state.SubtitleDisabled) stream->discard = AVDISCARD_ALL;
            break;
        default:
            break;
    }
    return record;
}

}  // namespace

// Exceptions other than FFmpegException, such as std::bad_alloc, pass through to the caller.
// inputs_ gains the new input only at the very end of OpenInputFile.
bool TCustomFFmpeg::OpenInput(const std::string& fileName) {
    try {
        OpenInputFile(fileName);
        return true;
    } catch (const FFmpegException& error) {
        lastError_ = error.what();
        return false;
    }
}

void TCustomFFmpeg::OpenInputFile(const std::string& fileName) {
    TOptionState& state = options_.State();
    const TInputSettings taken = options_.TakeInputSettings();

    const AVInputFormat* format = nullptr;
    if (!taken.FormatName.empty()) {
        format = av_find_input_format(taken.FormatName.c_str());
        if (!format) throw FFmpegException("Unknown input format: \"" + taken.FormatName + "\"");
    }

    AVFormatInputPtr context(avformat_alloc_context());
    if (!context) throw FFmpegException("avformat_alloc_context failed");
    options_.Generic().CopyFormatOptions(context.get(), kInputContainerMask);
    const TNamedDecoders decoders = FindNamedDecoders(options_, taken, this);
    // AVFMT_FLAG_NONBLOCK makes reads return EAGAIN instead of waiting.
    context->flags |= AVFMT_FLAG_NONBLOCK;
    ForceDecoders(context.get(), decoders, state.PgmYuvCompat);

    AVDictionaryPtr openOptions = InputOpenOptions(state, taken.VideoChannel);
    // av_dict_copy with flags 0 overwrites, so a key set in both dictionaries takes the format
    // option's value.
    if (AVDictionaryPtr formatOptions = options_.InputFormatOptions(format)) {
        AVDictionary* merged = openOptions.release();
        av_dict_copy(&merged, formatOptions.get(), 0);
        openOptions.reset(merged);
    }
    // On failure the library frees the context it was given.
    AVFormatContext* opening = context.release();
    // avformat_open_input removes the options it consumed and leaves the rest in the dictionary,
    // which openOptions owns again afterwards.
    AVDictionary* unused = openOptions.release();
    const int opened = avformat_open_input(&opening, FileUrl(fileName).c_str(), format, &unused);
    openOptions.reset(unused);
    if (opened < 0) throw FFmpegException(ErrorText(fileName, opened));
    // Ownership returns to the smart pointer only on success; on failure, opening has already been
    // freed and set to null.
    context.reset(opening);

    // Selected before the analysis, which then skips the other programs, and again after it:
    // some demuxers (MPEG-TS) add streams while they analyse.
    const bool selectProgram = taken.ProgramId > 0;
    if (selectProgram) SelectProgram(context.get(), taken.ProgramId);

    int analysed = 0;
    {
        // Stream analysis opens decoders, so it runs under the shared codec lock.
        TCodecLockGuard guard(CodecLock());
        analysed = avformat_find_stream_info(context.get(), nullptr);
    }
    if (analysed < 0) {
        const std::string text = fileName + ": could not find codec parameters";
        if (state.Verbosity >= 0) TFFLogger::Instance().Log(this, llVerbose, text);
        throw FFmpegException(text);
    }
    // The result is checked only here, after the demuxer has added whatever streams and programs
    // it finds during analysis.
    if (selectProgram && !SelectProgram(context.get(), taken.ProgramId))
        throw FFmpegException("Specified program id not found");

    // StartTime is relative to the file's own start. With start_time 1,400,000 and a start of 10
    // s, the target is 11,400,000 in AV_TIME_BASE units.
    std::int64_t seekPosition = taken.StartTime;
    if (context->start_time != AV_NOPTS_VALUE) seekPosition += context->start_time;
    // A failed seek reads from the beginning; the run then trims what comes before the start.
    if (taken.StartTime != 0 && av_seek_frame(context.get(), -1, seekPosition, AVSEEK_FLAG_BACKWARD) < 0) {
        TFFLogger::Instance().LogFmt(this, llWarning, "%s: could not seek to position %0.3f",
                                     fileName.c_str(), static_cast<double>(seekPosition) / AV_TIME_BASE);
    }

    TInputFile input;
    input.FileName = fileName;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream* stream = context->streams[i];
        TInputStream record = StreamRecord(options_, stream, decoders.Of(stream->codecpar->codec_type), this);
        // TsScale is indexed by stream; streams past the end of the list keep the record's default
        // scale.
        if (i < taken.TsScale.size()) record.TsScale = taken.TsScale[i];
        input.Streams.push_back(std::move(record));
    }

    // Over several inputs, the longest known duration is kept.
    if (context->duration != AV_NOPTS_VALUE)
        expectedDuration_ = std::max(expectedDuration_, context->duration);
    // Without copied timestamps, the seek position is subtracted so that the chosen start becomes
    // time 0. For example, InputTsOffset 0 and seekPosition 11,400,000 give -11,400,000.
    input.TsOffset = state.CopyTimestamps ? state.InputTsOffset : state.InputTsOffset - seekPosition;
    // Without copied timestamps, this works out to InputTsOffset, which is 0 in the example above.
    // With copied timestamps, it is seekPosition + InputTsOffset.
    if (taken.StartTime != 0) input.FirstTime = seekPosition + input.TsOffset;
    if (state.Verbosity >= 0)
        av_dump_format(context.get(), static_cast<int>(inputs_.size()), FileUrl(fileName).c_str(), 0);
    input.Context = std::move(context);
    inputs_.push_back(std::move(input));
}

}  // namespace zarvex
