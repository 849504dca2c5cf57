// The run's preparation: stream tables and maps, stream copy and encoding set-up, codecs opened,
// metadata, chapters and headers written, the mapping reported; and the codecs closed again.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "engine/services/codec_lock.h"
#include "engine/services/display_rotation.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"
#include "engine/services/file_url.h"
#include "engine/services/text_functions.h"
#include "engine/transcode/custom_ffmpeg.h"
#include "engine/transcode/transcode_run.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
}

namespace zarvex {

namespace {

// The widest and tallest picture the encoders here take (H.264's limit at its highest level).
constexpr int kLargestFrameSide = 16384;

// For the messages' "(%s)": the text lives until the end of the full expression.
std::string TypeName(AVMediaType type) {
    // The caller takes c_str() within the same expression as this call.
    return MediaTypeName(type);
}

// What the libraries would only call invalid data: a crop that leaves no picture, and sizes no
// encoder takes.
void CheckPictureSize(int sourceWidth, int sourceHeight, const TCropBands& bands, int width, int height) {
    // The first check is on the source less the crop, the second on the target size. Example: a
    // 1920-wide source cropped by 1000 left and 920 right leaves 0 columns and throws.
    if (sourceWidth - bands.Left - bands.Right <= 0 || sourceHeight - bands.Top - bands.Bottom <= 0)
        throw FFmpegException(
            FormatText("The crop leaves no picture: %dx%d less %d and %d columns, %d and %d rows",
                       sourceWidth, sourceHeight, bands.Left, bands.Right, bands.Top, bands.Bottom));
    if (width <= 0 || height <= 0 ||
        av_image_check_size(static_cast<unsigned>(width), static_cast<unsigned>(height), 0, nullptr) < 0 ||
        width > kLargestFrameSide || height > kLargestFrameSide)
        throw FFmpegException(
            FormatText("The frame size %dx%d is more than the encoders take (at most %dx%d)", width, height,
                       kLargestFrameSide, kLargestFrameSide));
}

bool IsAttachedPicture(const AVStream* stream) {
    return stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
}

// A named encoder from the options wins. Otherwise the default encoder for the codec id is used,
// which can be null.
const AVCodec* EncoderOf(const TOutputStreamState& out) {
    return out.Slot->NamedEncoder ? out.Slot->NamedEncoder : avcodec_find_encoder(out.Encoder->codec_id);
}

// The stream's own time base unless it is finer than a millisecond and the frame period is coarser.
AVRational CopyTimeBase(const AVStream* in) {
    AVRational base = in->time_base;
    if (in->avg_frame_rate.num > 0 && in->avg_frame_rate.den > 0) {
        const AVRational period = av_inv_q(in->avg_frame_rate);
        if (av_q2d(period) > av_q2d(base) && av_q2d(base) < 1.0 / 1000) {
            av_reduce(&base.num, &base.den, period.num, period.den, INT_MAX);
        }
    }
    return base;
}

// Whether decoders learn from the file to skip an audio encoder's priming: by a negative start
// (edit lists, Ogg's granule positions) or by the priming's own field (Matroska's codec delay, the
// MP3 encoder tag). Elsewhere the priming plays as sound.
bool MarksPriming(const AVOutputFormat* format) {
    // The muxer's short name must equal one of these names as a whole.
    static constexpr std::string_view kMarking[] = {"matroska", "webm", "mp3"};
    if (format->flags & AVFMT_TS_NEGATIVE) return true;
    return std::find(std::begin(kMarking), std::end(kMarking), format->name) != std::end(kMarking);
}

}  // namespace

// All scratch packets and frames are allocated once here and reused through the run. Any failed
// allocation throws.
TTranscodeRun::TTranscodeRun(const TRunSetup& setup)
    : options_(setup.Options),
      inputs_(setup.Inputs),
      outputs_(setup.Outputs),
      control_(setup.Control),
      events_(setup.Events),
      progressInterval_(setup.ProgressInterval),
      expectedDuration_(setup.ExpectedDuration),
      filterMode_(setup.FilterMode),
      sender_(setup.Sender),
      packet_(av_packet_alloc()),
      outPacket_(av_packet_alloc()),
      decoded_(av_frame_alloc()),
      filtered_(av_frame_alloc()),
      encodeFrame_(av_frame_alloc()) {
    if (!packet_ || !outPacket_ || !decoded_ || !filtered_ || !encodeFrame_) throw std::bad_alloc();
}

// CloseCodecs skips what is already closed. A run that threw partway still frees its open codecs
// here.
TTranscodeRun::~TTranscodeRun() {
    CloseCodecs();
}

// The mapping is logged once before the first fatal message, so the log shows the streams the
// error concerns.
void TTranscodeRun::Fail(const std::string& text) {
    if (!mappingReported_) ReportMapping();
    TFFLogger::Instance().Log(sender_, llError, text);
    throw FFmpegException(text);
}

// The order is needed. The tables come first because everything indexes them. PrepareStream sets
// DecodingNeeded, which OpenDecoders reads. Writers need the opened encoders' names and time
// bases. Headers come last. The mapping is logged once, whether preparation succeeds or throws.
void TTranscodeRun::Prepare() {
    // Only neighbouring entries are compared.
    for (std::size_t i = 1; i < outputs_.size(); ++i) {
        if (outputs_[i] == outputs_[i - 1]) throw FFmpegException(kJoiningRefused);
    }
    BuildInputTable();
    BuildOutputTable();
    for (TOutputStreamState& out : outputStreams_)
        PrepareStream(out);
    try {
        OpenEncoders();
        OpenDecoders();
        StartTimeStamps();
        CopyMetadataMaps();
        CopyChapters();
        StartWriters();
        StartOutputTimeLines();
        StartAudioAndSubtitles();
        WriteHeaders();
    } catch (const FFmpegException&) {
        if (!mappingReported_) ReportMapping();
        throw;
    }
    if (!mappingReported_) ReportMapping();
}

// Flattens every stream of every input into inputStreams_. firstStream_[f] plus the stream index
// finds a record, and streamCount_ bounds the index. Example: inputs with 2 and 3 streams give
// firstStream_ {0, 2}, so stream 1 of file 1 is record 3.
void TTranscodeRun::BuildInputTable() {
    for (int f = 0; f < static_cast<int>(inputs_.size()); ++f) {
        TInputFile& file = inputs_[static_cast<std::size_t>(f)];
        firstStream_.push_back(static_cast<int>(inputStreams_.size()));
        streamCount_.push_back(static_cast<int>(file.Context->nb_streams));
        for (unsigned s = 0; s < file.Context->nb_streams; ++s) {
            TInputStreamState in;
            in.FileIndex = f;
            in.StreamIndex = static_cast<int>(s);
            in.Stream = file.Context->streams[s];
            in.Decoder = file.Streams[s].Decoder.get();
            in.NamedDecoder = file.Streams[s].NamedDecoder;
            inputStreams_.push_back(std::move(in));
        }
    }
}

// Finds a source for an output stream that has no map. Streams set to AVDISCARD_ALL and attached
// pictures never serve. If both passes fail, the output is dumped and the run fails.
int TTranscodeRun::ChooseSource(AVMediaType type, int fileIndex, int streamIndex) const {
    // Unused streams of the kind that the input reads; the demuxer's own choice of its file wins.
    int first = -1;
    for (int i = 0; i < static_cast<int>(inputStreams_.size()); ++i) {
        const TInputStreamState& in = inputStreams_[static_cast<std::size_t>(i)];
        const AVStream* stream = in.Stream;
        if (stream->codecpar->codec_type != type || stream->discard == AVDISCARD_ALL || !in.Discard ||
            IsAttachedPicture(stream))
            continue;
        AVFormatContext* file = inputs_[static_cast<std::size_t>(in.FileIndex)].Context.get();
        if (av_find_best_stream(file, type, -1, -1, nullptr, 0) == in.StreamIndex) return i;
        if (first < 0) first = i;
    }
    if (first >= 0) return first;
    // Second pass: a stream already used serves once more (the last of the kind).
    for (int i = static_cast<int>(inputStreams_.size()) - 1; i >= 0; --i) {
        const AVStream* stream = inputStreams_[static_cast<std::size_t>(i)].Stream;
        if (stream->codecpar->codec_type == type && stream->discard != AVDISCARD_ALL &&
            !IsAttachedPicture(stream))
            return i;
    }
    const AVFormatContext* output = outputs_[static_cast<std::size_t>(fileIndex)]->Context.get();
    if (State().Verbosity >= 0)
        av_dump_format(const_cast<AVFormatContext*>(output), fileIndex, output->url, 1);
    throw FFmpegException(FormatText("Could not find input stream matching output stream #%d.%d (%s)",
                                     fileIndex, streamIndex, TypeName(type).c_str()));
}

// When maps are given, they pair one to one with the output streams in file order, and all are
// checked before any record is built. Example: outputs with 2 and 1 streams need exactly 3 maps,
// and the third feeds stream 0 of file 1. Without maps, sources are chosen in the same order, so
// earlier outputs take the unused streams first.
void TTranscodeRun::BuildOutputTable() {
    const std::vector<TStreamMap>& maps = State().StreamMaps;
    std::size_t total = 0;
    for (int f = 0; f < static_cast<int>(outputs_.size()); ++f) {
        AVFormatContext* output = outputs_[static_cast<std::size_t>(f)]->Context.get();
        if (output->nb_streams == 0) {
            if (State().Verbosity >= 0) av_dump_format(output, f, output->url, 1);
            throw FFmpegException(FormatText("Output file #%d does not contain any stream", f));
        }
        total += output->nb_streams;
    }
    if (!maps.empty() && maps.size() != total)
        throw FFmpegException("Number of stream maps must match number of output streams");
    const auto exists = [this](int file, int stream) {
        return file >= 0 && file < static_cast<int>(inputs_.size()) && stream >= 0 &&
               stream < streamCount_[static_cast<std::size_t>(file)];
    };
    for (const TStreamMap& map : maps) {
        if (!exists(map.FileIndex, map.StreamIndex))
            throw FFmpegException(
                FormatText("Could not find input stream #%d.%d", map.FileIndex, map.StreamIndex));
        if (!exists(map.SyncFileIndex, map.SyncStreamIndex))
            throw FFmpegException(
                FormatText("Could not find sync stream #%d.%d", map.SyncFileIndex, map.SyncStreamIndex));
    }

    for (int f = 0; f < static_cast<int>(outputs_.size()); ++f) {
        TOutputFile& file = *outputs_[static_cast<std::size_t>(f)];
        for (int s = 0; s < static_cast<int>(file.Streams.size()); ++s) {
            TOutputStreamState out;
            out.FileIndex = f;
            out.Index = s;
            out.TableIndex = static_cast<int>(outputStreams_.size());
            out.File = &file;
            out.Slot = &file.Streams[static_cast<std::size_t>(s)];
            out.Stream = out.Slot->Stream;
            out.Encoder = out.Slot->Encoder.get();
            const AVMediaType type = out.Stream->codecpar->codec_type;
            if (!maps.empty()) {
                const TStreamMap& map = maps[outputStreams_.size()];
                out.Source = firstStream_[static_cast<std::size_t>(map.FileIndex)] + map.StreamIndex;
                out.Sync = firstStream_[static_cast<std::size_t>(map.SyncFileIndex)] + map.SyncStreamIndex;
                const AVMediaType sourceType =
                    inputStreams_[static_cast<std::size_t>(out.Source)].Stream->codecpar->codec_type;
                if (sourceType != type) {
                    if (State().Verbosity >= 0) av_dump_format(file.Context.get(), f, file.Context->url, 1);
                    throw FFmpegException(FormatText(
                        "Codec type mismatch for mapping #%d.%d (%s) -> #%d.%d (%s)", map.FileIndex,
                        map.StreamIndex, TypeName(sourceType).c_str(), f, s, TypeName(type).c_str()));
                }
            } else {
                out.Source = ChooseSource(type, f, s);
                out.Sync = out.Source;
            }
            // Clearing Discard makes HandlePacket handle the stream's packets. It also makes
            // ChooseSource's first pass skip the stream for later outputs.
            inputStreams_[static_cast<std::size_t>(out.Source)].Discard = false;
            outputStreams_.push_back(std::move(out));
        }
    }
}

// Metadata keys the output already has are kept. A stream copy returns before the flags are set,
// so this output never asks for decoding. Audio and subtitles need no set-up here beyond the
// flags.
void TTranscodeRun::PrepareStream(TOutputStreamState& out) {
    TInputStreamState& in = inputStreams_[static_cast<std::size_t>(out.Source)];
    av_dict_copy(&out.Stream->metadata, in.Stream->metadata, AV_DICT_DONT_OVERWRITE);
    out.Stream->disposition = in.Stream->disposition;
    out.Encoder->chroma_sample_location = in.Decoder->chroma_sample_location;
    out.Encoder->bits_per_raw_sample = in.Decoder->bits_per_raw_sample;

    if (out.Slot->StreamCopy) {
        PrepareCopy(out);
        return;
    }
    switch (out.Encoder->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            PrepareVideoEncoding(out);
            break;
        case AVMEDIA_TYPE_AUDIO:
        case AVMEDIA_TYPE_SUBTITLE:
            break;
        default:
            throw FFmpegException("invalid codec_type of output stream");
    }
    out.EncodingNeeded = true;
    in.DecodingNeeded = true;
    PrepareTwoPass(out);
}

// Options that work on decoded frames are refused, since copying skips decoding. For audio, any
// volume other than 256 is refused.
void TTranscodeRun::PrepareCopy(TOutputStreamState& out) {
    const AVStream* in = inputStreams_[static_cast<std::size_t>(out.Source)].Stream;
    const AVCodecParameters* source = in->codecpar;
    AVCodecParameters* target = out.Stream->codecpar;
    switch (source->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            if (events_ && events_->HookConnected())
                throw FFmpegException(
                    "-vcodec copy and CustomHook are incompatible (frames are not decoded)");
            if (!options_.Hooks().Empty())
                throw FFmpegException("-vcodec copy and -vhook are incompatible (frames are not decoded)");
            if (events_ && events_->PreviewFlags())
                throw FFmpegException("-vcodec copy and PostHooks are incompatible (frames are not decoded)");
            break;
        case AVMEDIA_TYPE_AUDIO:
            if (State().Volume != 256)
                throw FFmpegException("-acodec copy and -vol are incompatible (frames are not decoded)");
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            break;
        default:
            throw FFmpegException("invalid codec_type of output stream");
    }
    // Keeps the extradata size plus the allocation padding within int.
    if (source->extradata_size > INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE)
        throw FFmpegException("icodec.extradata_size is invalid (too large)");

    // A tag set on the encoder is read before the copy overwrites the target's.
    const std::uint32_t forcedTag = out.Encoder->codec_tag;
    if (avcodec_parameters_copy(target, source) < 0) throw FFmpegException("av_mallocz fail");
    // The input's tag only where the output format's table agrees with it or has none for the codec.
    const AVOutputFormat* format = out.File->Context->oformat;
    const AVCodecTag* const* tags = format->codec_tag;
    // A forced tag always wins. Otherwise the source tag is cleared only when the format's table
    // maps it to another codec and has a tag of its own for this codec. The muxer then picks its
    // own tag.
    if (forcedTag) {
        target->codec_tag = forcedTag;
    } else if (tags && av_codec_get_id(tags, source->codec_tag) != source->codec_id &&
               av_codec_get_tag(tags, source->codec_id) != 0) {
        target->codec_tag = 0;
    }
    out.Stream->time_base = CopyTimeBase(in);
    if (source->codec_type == AVMEDIA_TYPE_VIDEO) {
        out.Stream->sample_aspect_ratio =
            in->sample_aspect_ratio.num ? in->sample_aspect_ratio : source->sample_aspect_ratio;
        out.Stream->avg_frame_rate = in->avg_frame_rate;
        out.Stream->r_frame_rate = in->r_frame_rate;
    }
    // block_align is cleared for MP3 with block_align 1 and for AC-3, before the muxer sees the
    // parameters.
    if (source->codec_type == AVMEDIA_TYPE_AUDIO &&
        ((source->codec_id == AV_CODEC_ID_MP3 && source->block_align == 1) ||
         source->codec_id == AV_CODEC_ID_AC3))
        target->block_align = 0;
}

// Takes one of two paths. Without filter mode and without rotation, a TCropScaler crops and
// scales. Otherwise a filter graph does both, turns the picture, and may change the encoder's size
// and aspect. bits_per_raw_sample is cleared whenever the encoded picture differs from the cropped
// source in size or pixel format.
void TTranscodeRun::PrepareVideoEncoding(TOutputStreamState& out) {
    AVCodecContext* encoder = out.Encoder;
    const TInputStreamState& in = inputStreams_[static_cast<std::size_t>(out.Source)];
    const AVCodecContext* decoder = in.Decoder;
    if (encoder->pix_fmt == AV_PIX_FMT_NONE)
        throw FFmpegException("Video pixel format is unknown, stream cannot be encoded");
    const TOptionState& state = State();
    const TCropBands bands{state.CropTop, state.CropBottom, state.CropLeft, state.CropRight};
    const int flags = options_.Generic().ScalerFlags();
    // Pictures a player shows turned are turned upright first; the crop and the size are those of
    // the upright picture.
    const int rotation = DisplayRotation(in.Stream);
    const bool sideways = TurnsSideways(rotation);
    // Example: for a rotation TurnsSideways accepts, a 1920x1080 stream is 1080x1920 upright, so
    // 10 rows cropped at top and bottom leave 1080x1900.
    const int uprightWidth = sideways ? decoder->height : decoder->width;
    const int uprightHeight = sideways ? decoder->width : decoder->height;
    const int croppedWidth = uprightWidth - bands.Left - bands.Right;
    const int croppedHeight = uprightHeight - bands.Top - bands.Bottom;
    CheckPictureSize(uprightWidth, uprightHeight, bands, encoder->width, encoder->height);
    if (croppedWidth != encoder->width || croppedHeight != encoder->height ||
        decoder->pix_fmt != encoder->pix_fmt)
        encoder->bits_per_raw_sample = 0;

    if (!filterMode_ && rotation == 0) {
        // Only rotation 0 reaches here, where the stored size is the upright size.
        out.Scaler = std::make_unique<TCropScaler>(bands, decoder->width, decoder->height, encoder->width,
                                                   encoder->height, encoder->pix_fmt, flags);
        return;
    }
    TFilterGraphSetup setup;
    setup.InputWidth = decoder->width;
    setup.InputHeight = decoder->height;
    setup.InputFormat = decoder->pix_fmt;
    setup.InputSampleAspect = decoder->sample_aspect_ratio;
    setup.Rotation = rotation;
    setup.CropTop = bands.Top;
    setup.CropBottom = bands.Bottom;
    setup.CropLeft = bands.Left;
    setup.CropRight = bands.Right;
    setup.Width = encoder->width;
    setup.Height = encoder->height;
    setup.OutputFormat = encoder->pix_fmt;
    setup.ScalerFlags = flags;
    setup.Chain = state.VideoFilters;
    out.Graph = std::make_unique<TVideoFilterGraph>();
    try {
        out.Graph->Configure(setup);
    } catch (const FFmpegException& error) {
        // The graph's own message is kept after the prefix.
        throw FFmpegException(std::string("Error opening filters: ") + error.what());
    }
    // The encoder opens later with whatever size the graph settled on, which may differ from the
    // size asked for.
    encoder->width = out.Graph->OutputWidth();
    encoder->height = out.Graph->OutputHeight();
    const AVRational aspect = out.Graph->OutputSampleAspect();
    if (aspect.num > 0) {
        encoder->sample_aspect_ratio = aspect;
        out.Stream->sample_aspect_ratio = aspect;
    }
}

// Acts only for encoders with a pass flag set. The log name is built from the output's table index
// and file name.
void TTranscodeRun::PrepareTwoPass(TOutputStreamState& out) {
    AVCodecContext* encoder = out.Encoder;
    if (!(encoder->flags & (AV_CODEC_FLAG_PASS1 | AV_CODEC_FLAG_PASS2))) return;
    const AVCodec* codec = EncoderOf(out);
    if (!codec) return;  // reported when the encoders open
    const std::string name = PassLogName(State().PassLogFile, out.TableIndex, out.File->FileName);
    out.PassLog = PreparePass(encoder, codec, name);
}

// Opens every encoding output. After opening, the stream takes its parameters and time base from
// the encoder, and the extradata size is counted in HeaderBytes. Failures go through Fail, which
// logs the mapping first.
void TTranscodeRun::OpenEncoders() {
    for (TOutputStreamState& out : outputStreams_) {
        if (!out.EncodingNeeded) continue;
        AVCodecContext* encoder = out.Encoder;
        const std::string typeName = TypeName(encoder->codec_type);
        const char* type = typeName.c_str();
        const AVCodec* codec = EncoderOf(out);
        if (!codec)
            Fail(FormatText("Encoder (codec id %d) not found for output stream #%d.%d (%s)",
                            static_cast<int>(encoder->codec_id), out.FileIndex, out.Index, type));
        if (encoder->codec_type == AVMEDIA_TYPE_SUBTITLE) TakeSubtitleHeader(out);
        // The libraries choose the thread count; the "threads" option stays refused.
        encoder->thread_count = 0;
        int opened = 0;
        {
            TCodecLockGuard guard(CodecLock());
            // All codec opens and closes here run under CodecLock.
            opened = avcodec_open2(encoder, codec, nullptr);
        }
        if (opened < 0)
            Fail(FormatText(
                "Error while opening encoder for output stream #%d.%d (%s) - maybe incorrect parameters such "
                "as bit_rate, rate, width or height. Please check error log message to find out more "
                "detail information.",
                out.FileIndex, out.Index, type));
        // EncoderOpen tells CloseCodecs to free this encoder.
        out.EncoderOpen = true;
        counters_.HeaderBytes += encoder->extradata_size;
        if (avcodec_parameters_from_context(out.Stream->codecpar, encoder) < 0) throw std::bad_alloc();
        // StartWriters later starts the bitstream filters in this same encoder time base.
        out.Stream->time_base = encoder->time_base;
        if (encoder->codec_type == AVMEDIA_TYPE_VIDEO) out.Stream->avg_frame_rate = encoder->framerate;
    }
}

void TTranscodeRun::OpenDecoders() {
    for (TInputStreamState& in : inputStreams_) {
        if (in.DecodingNeeded) OpenDecoder(in);
    }
}

// Returns at once if the decoder is already open, since TakeSubtitleHeader may have opened it
// before OpenDecoders runs.
void TTranscodeRun::OpenDecoder(TInputStreamState& in) {
    if (in.DecoderOpen) return;
    AVCodecContext* decoder = in.Decoder;
    const std::string typeName = TypeName(decoder->codec_type);
    const char* type = typeName.c_str();
    const AVCodec* codec = in.NamedDecoder ? in.NamedDecoder : avcodec_find_decoder(decoder->codec_id);
    if (!codec)
        Fail(FormatText("Decoder (codec id %d) not found for input stream #%d.%d (%s)",
                        static_cast<int>(decoder->codec_id), in.FileIndex, in.StreamIndex, type));
    decoder->thread_count = 0;
    int opened = 0;
    {
        TCodecLockGuard guard(CodecLock());
        opened = avcodec_open2(decoder, codec, nullptr);
    }
    if (opened < 0)
        Fail(FormatText("Error while opening decoder for input stream #%d.%d (%s)", in.FileIndex,
                        in.StreamIndex, type));
    in.DecoderOpen = true;
}

void TTranscodeRun::TakeSubtitleHeader(TOutputStreamState& out) {
    // Text subtitle encoders refuse to open without the styles (an ASS header) that the source's
    // decoder makes when it opens; so that decoder opens first.
    AVCodecContext* encoder = out.Encoder;
    if (encoder->subtitle_header) return;
    TInputStreamState& in = inputStreams_[static_cast<std::size_t>(out.Source)];
    OpenDecoder(in);
    const AVCodecContext* decoder = in.Decoder;
    // A decoder without a header leaves the encoder's unset.
    if (!decoder->subtitle_header || decoder->subtitle_header_size <= 0) return;
    // The encoder frees the header with the library's allocator.
    encoder->subtitle_header = static_cast<std::uint8_t*>(av_mallocz(decoder->subtitle_header_size + 1));
    if (!encoder->subtitle_header) throw std::bad_alloc();
    std::memcpy(encoder->subtitle_header, decoder->subtitle_header, decoder->subtitle_header_size);
    encoder->subtitle_header_size = decoder->subtitle_header_size;
}

// Runs after the decoders open, so has_b_frames is known. Example: at 25 fps with has_b_frames 2,
// Pts and Dts start at -80000 µs, two frame periods before zero. Without a frame rate they start
// at 0. Leaving NextPts and NextDts unset makes OutputPacket seed its prediction from Dts.
void TTranscodeRun::StartTimeStamps() {
    for (TInputStreamState& in : inputStreams_) {
        const AVRational rate = in.Stream->avg_frame_rate;
        in.Pts = 0;
        // Pictures held back for reordering come out that much later.
        if (rate.num > 0 && rate.den > 0)
            in.Pts =
                -std::llround(static_cast<double>(in.Decoder->has_b_frames) * AV_TIME_BASE / av_q2d(rate));
        in.Dts = in.Pts;
        in.NextPts = AV_NOPTS_VALUE;
        in.NextDts = AV_NOPTS_VALUE;
        in.AtStart = true;
    }
}

// Both indexes are checked before use, and keys already on the output are kept.
void TTranscodeRun::CopyMetadataMaps() {
    for (const TMetaDataMap& map : State().MetaDataMaps) {
        if (map.OutFileIndex < 0 || map.OutFileIndex >= static_cast<int>(outputs_.size()))
            throw FFmpegException(FormatText("Invalid output file index %d map_meta_data(%d,%d)",
                                             map.OutFileIndex, map.OutFileIndex, map.InFileIndex));
        if (map.InFileIndex < 0 || map.InFileIndex >= static_cast<int>(inputs_.size()))
            throw FFmpegException(FormatText("Invalid input file index %d map_meta_data(%d,%d)",
                                             map.InFileIndex, map.OutFileIndex, map.InFileIndex));
        AVFormatContext* output = outputs_[static_cast<std::size_t>(map.OutFileIndex)]->Context.get();
        const AVFormatContext* input = inputs_[static_cast<std::size_t>(map.InFileIndex)].Context.get();
        av_dict_copy(&output->metadata, input->metadata, AV_DICT_DONT_OVERWRITE);
    }
}

// Every chapter of every input goes into every output. Each is moved back by StartTime less the
// input's TsOffset and clipped to the recording time. Example in a 1/1000 base with StartTime 30
// s, offset 0 and RecordingTime 60 s: shift is 30000 and limit 60000. A chapter at 20000–50000
// becomes 0–20000, one ending before 30000 is skipped, and the loop stops at the first chapter
// starting after 90000.
void TTranscodeRun::CopyChapters() {
    const TOptionState& state = State();
    for (const TInputFile& input : inputs_) {
        const AVFormatContext* in = input.Context.get();
        for (const auto& file : outputs_) {
            AVFormatContext* output = file->Context.get();
            for (unsigned c = 0; c < in->nb_chapters; ++c) {
                const AVChapter* chapter = in->chapters[c];
                const std::int64_t shift =
                    av_rescale_q(state.StartTime - input.TsOffset, AV_TIME_BASE_Q, chapter->time_base);
                const std::int64_t limit =
                    state.RecordingTime == INT64_MAX
                        ? INT64_MAX
                        : av_rescale_q(state.RecordingTime, AV_TIME_BASE_Q, chapter->time_base);
                if (chapter->end < shift) continue;
                if (limit != INT64_MAX && chapter->start > limit + shift) break;
                auto* copy = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
                if (!copy) throw std::bad_alloc();
                copy->id = chapter->id;
                copy->time_base = chapter->time_base;
                copy->start = std::max<std::int64_t>(0, chapter->start - shift);
                copy->end = std::min(limit, chapter->end - shift);
                av_dict_copy(&copy->metadata, chapter->metadata, 0);
                // The output context frees its chapters with the library's allocator.
                av_dynarray_add(&output->chapters, reinterpret_cast<int*>(&output->nb_chapters), copy);
                if (!output->chapters) throw std::bad_alloc();
            }
        }
    }
}

// The codec name identifies the stream in filter messages. Filters start in the encoder's time
// base for encoded streams, and in the copy time base otherwise.
void TTranscodeRun::StartWriters() {
    const TOptionState& state = State();
    for (TOutputStreamState& out : outputStreams_) {
        const char* codec =
            out.Slot->StreamCopy ? "copy" : (out.Encoder->codec ? out.Encoder->codec->name : "none");
        out.Writer = std::make_unique<TPacketWriter>(out.File->Context.get(), out.Stream, codec,
                                                     state.ExitOnError, sender_);
        out.Writer->InitFilters(out.Slot->BitstreamFilters,
                                out.EncodingNeeded ? out.Encoder->time_base : out.Stream->time_base);
    }
}

void TTranscodeRun::StartOutputTimeLines() {
    // A file that plays the priming as sound starts late enough for it: the sound's packets then
    // begin at zero, and the pictures move by whole frames, so that both keep their place against
    // each other (a muxer would shift each stream by its own rounding, or not at all where the
    // sound's time follows from its length, as in AVI).
    for (const auto& file : outputs_) {
        if (MarksPriming(file->Context->oformat)) continue;
        // Priming is the largest encoder priming among this file's audio encoders. The step is the
        // first video encoder's time base.
        double priming = 0;  // seconds
        AVRational frame{0, 1};
        for (const TOutputStreamState& out : outputStreams_) {
            if (out.File != file.get() || !out.EncodingNeeded) continue;
            const AVCodecContext* encoder = out.Encoder;
            if (encoder->codec_type == AVMEDIA_TYPE_AUDIO && encoder->sample_rate > 0)
                priming =
                    std::max(priming, static_cast<double>(encoder->initial_padding) / encoder->sample_rate);
            if (encoder->codec_type == AVMEDIA_TYPE_VIDEO && frame.num == 0) frame = encoder->time_base;
        }
        if (priming <= 0) continue;
        double start = priming;
        // Example: 1024 samples of priming at 48000 Hz is 21.33 ms. A 1/25 step rounds that up to
        // 40 ms, so every stream of the file gets a TimeOffset of 40000 µs. The 1e-9 keeps an
        // exact multiple from rounding up one more step.
        if (frame.num > 0) start = std::ceil(priming / av_q2d(frame) - 1e-9) * av_q2d(frame);
        for (TOutputStreamState& out : outputStreams_) {
            if (out.File == file.get()) out.TimeOffset = std::llround(start * AV_TIME_BASE);
        }
    }
}

// Runs last, after the codec parameters, metadata and chapters are in place.
void TTranscodeRun::WriteHeaders() {
    for (int f = 0; f < static_cast<int>(outputs_.size()); ++f) {
        AVFormatContext* output = outputs_[static_cast<std::size_t>(f)]->Context.get();
        if (avformat_write_header(output, nullptr) < 0)
            Fail(FormatText("Could not write header for output file #%d (incorrect codec parameters ?)", f));
    }
}

// The flag is set first, so Fail and Prepare never log the mapping twice. Each output stream is
// listed with its source, and with its sync stream where that differs.
void TTranscodeRun::ReportMapping() {
    mappingReported_ = true;
    TFFLogger& logger = TFFLogger::Instance();
    if (State().Verbosity >= 0) {
        for (int f = 0; f < static_cast<int>(outputs_.size()); ++f) {
            AVFormatContext* output = outputs_[static_cast<std::size_t>(f)]->Context.get();
            av_dump_format(output, f, output->url, 1);
        }
    }
    logger.Log(sender_, llVerbose, "Stream mapping:");
    for (const TOutputStreamState& out : outputStreams_) {
        const TInputStreamState& in = inputStreams_[static_cast<std::size_t>(out.Source)];
        logger.LogFmt(sender_, llVerbose, "  Stream #%d.%d -> #%d.%d (%s)", in.FileIndex, in.StreamIndex,
                      out.FileIndex, out.Index, TypeName(out.Stream->codecpar->codec_type).c_str());
        if (out.Sync != out.Source) {
            const TInputStreamState& sync = inputStreams_[static_cast<std::size_t>(out.Sync)];
            logger.LogFmt(sender_, llVerbose, " [sync #%d.%d (%s)]", sync.FileIndex, sync.StreamIndex,
                          TypeName(sync.Stream->codecpar->codec_type).c_str());
        }
    }
}

// Both loops skip codecs already closed, so the destructor's second call frees nothing twice.
// Every free runs under CodecLock like the opens.
void TTranscodeRun::CloseCodecs() {
    for (TOutputStreamState& out : outputStreams_) {
        // They point at the encoder freed below.
        out.Audio.reset();
        out.Subtitles.reset();
        if (!out.EncoderOpen) continue;
        TCodecLockGuard guard(CodecLock());
        // A closed context cannot be opened again, so the whole encoder goes; the slot keeps nothing.
        av_freep(&out.Encoder->stats_in);
        out.Slot->Encoder.reset();
        out.Encoder = nullptr;
        out.EncoderOpen = false;
    }
    for (TInputStreamState& in : inputStreams_) {
        if (!in.DecoderOpen) continue;
        TCodecLockGuard guard(CodecLock());
        // The decoder belongs to the input file's stream record. Resetting it there frees it, and
        // in.Decoder is cleared so no pointer to it is left.
        inputs_[static_cast<std::size_t>(in.FileIndex)]
            .Streams[static_cast<std::size_t>(in.StreamIndex)]
            .Decoder.reset();
        in.Decoder = nullptr;
        in.DecoderOpen = false;
    }
}

}  // namespace zarvex
