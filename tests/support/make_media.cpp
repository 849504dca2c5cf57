// MakeMedia: muxes the synthetic streams of a description into one file.

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/services/codec_lock.h"
#include "engine/services/ff_ptr.h"
#include "media_error.h"
#include "stream_encoder.h"
#include "test_media.h"

namespace zarvex::testmedia {

namespace {

// Size of the cover picture, which is encoded as a single PNG frame.
constexpr int kCoverWidth = 64;
constexpr int kCoverHeight = 48;

using TEncoders = std::vector<std::unique_ptr<TStreamEncoder>>;

AVFormatOutputPtr CreateOutput(const TMediaDescription& media, const std::string& path) {
    AVFormatContext* raw = nullptr;
    // An empty Format lets the library choose the container from the path's extension, e.g. .mkv.
    Check(avformat_alloc_output_context2(&raw, nullptr, media.Format.empty() ? nullptr : media.Format.c_str(),
                                         path.c_str()),
          "choose the container");
    AVFormatOutputPtr output(raw);
    // Bit-exact output keeps build-specific values out of the file, so the same description gives
    // the same bytes.
    output->flags |= AVFMT_FLAG_BITEXACT;
    for (const auto& [key, value] : media.Metadata)
        av_dict_set(&output->metadata, key.c_str(), value.c_str(), 0);
    return output;
}

// Streams are added in this order: video first, then each audio stream in description order, then
// the cover. Program stream indexes follow that order; in MakeTwoProgramTs, 0 is the video and 1
// and 2 are the two tones.
TEncoders AddStreams(AVFormatContext* output, const TMediaDescription& media) {
    TEncoders encoders;
    if (media.Video) {
        // The frame count is the duration times the frame rate, rounded: 0.5 s at 25/1 gives
        // llround(12.5) = 13 frames.
        const double rate = static_cast<double>(media.Video->FrameRateNum) / media.Video->FrameRateDen;
        encoders.push_back(std::make_unique<TStreamEncoder>(output, *media.Video,
                                                            std::llround(media.Seconds * rate), false));
    }
    for (const TAudioDescription& audio : media.Audio) {
        // An audio stream that starts late is shorter by its start: 6 s with StartSeconds 1 at
        // 48000 Hz gives 240000 samples.
        const double seconds = media.Seconds - audio.StartSeconds;
        encoders.push_back(
            std::make_unique<TStreamEncoder>(output, audio, std::llround(seconds * audio.SampleRate)));
    }
    // The cover is a separate 64x48 PNG stream at one frame per second, holding a single frame.
    if (media.CoverArt) {
        TVideoDescription cover;
        cover.Width = kCoverWidth;
        cover.Height = kCoverHeight;
        cover.FrameRateNum = 1;
        cover.Codec = "png";
        encoders.push_back(std::make_unique<TStreamEncoder>(output, cover, 1, true));
    }
    return encoders;
}

void AddPrograms(AVFormatContext* output, const std::vector<TProgramDescription>& programs) {
    for (const TProgramDescription& wanted : programs) {
        AVProgram* program = av_new_program(output, wanted.Id);
        // A null program is reported as running out of memory.
        if (!program) throw std::runtime_error("out of memory");
        av_dict_set(&program->metadata, "service_provider", wanted.Provider.c_str(), 0);
        av_dict_set(&program->metadata, "service_name", wanted.Name.c_str(), 0);
        for (const int index : wanted.Streams)
            av_program_add_stream_index(output, wanted.Id, static_cast<unsigned>(index));
    }
}

// The box subtitle's stream and encoder; its one packet is written with WriteBoxSubtitle.
struct TSubtitleStream {
    AVStream* Stream = nullptr;
    AVCodecContextPtr Encoder;
};

TSubtitleStream AddBoxSubtitle(AVFormatContext* output, const TMediaDescription& media) {
    TSubtitleStream subtitle;
    if (!media.BoxSubtitle) return subtitle;
    // The dvdsub encoder needs a canvas size, which is taken from the video.
    if (!media.Video) throw std::runtime_error("a box subtitle needs the video's size");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVD_SUBTITLE);
    if (!codec) throw std::runtime_error("no encoder dvdsub");
    subtitle.Stream = avformat_new_stream(output, nullptr);
    subtitle.Encoder.reset(avcodec_alloc_context3(codec));
    if (!subtitle.Stream || !subtitle.Encoder) throw std::runtime_error("out of memory");
    subtitle.Encoder->width = media.Video->Width;
    subtitle.Encoder->height = media.Video->Height;
    // The encoder is given times in microseconds, matching the pts that WriteBoxSubtitle sets.
    subtitle.Encoder->time_base = AV_TIME_BASE_Q;
    if (output->oformat->flags & AVFMT_GLOBALHEADER) subtitle.Encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    {
        // Opening the encoder is serialised with other users of CodecLock.
        TCodecLockGuard guard(CodecLock());
        Check(avcodec_open2(subtitle.Encoder.get(), codec, nullptr), "open encoder dvdsub");
    }
    Check(avcodec_parameters_from_context(subtitle.Stream->codecpar, subtitle.Encoder.get()),
          "stream parameters");
    // A millisecond time base is requested, but the muxer may change it in WriteHeader. For that
    // reason WriteBoxSubtitle rescales from 1/1000 to whatever base the stream ends up with.
    subtitle.Stream->time_base = {1, 1000};
    return subtitle;
}

// Written before the pictures and sound: the muxer's interleaving puts it in its place.
void WriteBoxSubtitle(AVFormatContext* output, const TBoxSubtitleDescription& box,
                      TSubtitleStream& subtitle) {
    // Palette entry 0 is transparent, entry 1 the box's colour.
    const std::uint32_t palette[4] = {0x00000000u, 0xff000000u | box.Colour, 0, 0};
    // Every pixel uses palette index 1, so the box is a solid Width-by-Height rectangle placed at
    // Left, Top.
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(box.Width) * box.Height, 1);
    AVSubtitleRect rect{};
    rect.type = SUBTITLE_BITMAP;
    rect.x = box.Left;
    rect.y = box.Top;
    rect.w = box.Width;
    rect.h = box.Height;
    rect.nb_colors = 4;
    rect.data[0] = indexes.data();
    rect.linesize[0] = box.Width;
    rect.data[1] = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(palette));
    AVSubtitleRect* rects[] = {&rect};
    AVSubtitle shown{};
    shown.format = 0;
    shown.start_display_time = 0;
    // Display length in milliseconds: a box from 1.0 s to 2.5 s is shown for 1500 ms.
    shown.end_display_time = static_cast<std::uint32_t>(std::lround((box.End - box.Start) * 1000));
    shown.num_rects = 1;
    shown.rects = rects;
    // pts in microseconds: a Start of 1.0 gives 1000000.
    shown.pts = std::llround(box.Start * AV_TIME_BASE);
    // The encoder gets 64 KiB to write into, and a negative result fails through Check.
    std::vector<std::uint8_t> buffer(1 << 16);
    const int size = avcodec_encode_subtitle(subtitle.Encoder.get(), buffer.data(),
                                             static_cast<int>(buffer.size()), &shown);
    Check(size, "encode the subtitle");
    AVPacketPtr packet(av_packet_alloc());
    if (!packet) throw std::runtime_error("out of memory");
    Check(av_new_packet(packet.get(), size), "subtitle packet");
    std::copy_n(buffer.data(), size, packet->data);
    packet->stream_index = subtitle.Stream->index;
    // Packet times are set in milliseconds and then rescaled to the stream's final time base.
    packet->pts = packet->dts = std::llround(box.Start * 1000);
    packet->duration = std::llround((box.End - box.Start) * 1000);
    av_packet_rescale_ts(packet.get(), {1, 1000}, subtitle.Stream->time_base);
    Check(av_interleaved_write_frame(output, packet.get()), "write a packet");
}

void WriteHeader(AVFormatContext* output, const TMediaDescription& media, const std::string& path) {
    // Formats flagged AVFMT_NOFILE handle their own output, so no file is opened for them.
    if (!(output->oformat->flags & AVFMT_NOFILE))
        Check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), "create");
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : media.MuxerOptions)
        av_dict_set(&options, key.c_str(), value.c_str(), 0);
    // The muxer removes the options it uses from the dictionary, so whatever remains was not
    // taken.
    const int result = avformat_write_header(output, &options);
    // Ownership is taken right after the call, so the dictionary is freed even when Check throws.
    const AVDictionaryPtr notTaken(options);
    Check(result, "write the header");
    // Any option left over ends the run, naming that option.
    if (const AVDictionaryEntry* left = av_dict_get(notTaken.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        throw std::runtime_error(std::string("the muxer has no option ") + left->key);
    }
}

// The encoder that is furthest behind in time goes next, so the muxer gets interleaved packets.
TStreamEncoder* NextToEncode(const TEncoders& encoders) {
    // Only a strictly earlier time replaces next, so ties go to the earlier encoder. The result is
    // null once all have finished, which ends WritePackets.
    TStreamEncoder* next = nullptr;
    for (const auto& encoder : encoders) {
        if (encoder->Finished()) continue;
        if (!next ||
            av_compare_ts(encoder->NextPts(), encoder->TimeBase(), next->NextPts(), next->TimeBase()) < 0) {
            next = encoder.get();
        }
    }
    return next;
}

void WritePackets(AVFormatContext* output, const TMediaDescription& media, const TEncoders& encoders) {
    // The jump's start and size, both in microseconds.
    const auto jumpAt = static_cast<std::int64_t>(std::llround(media.JumpAtSeconds * AV_TIME_BASE));
    const auto jump = static_cast<std::int64_t>(std::llround(media.JumpSeconds * AV_TIME_BASE));
    while (TStreamEncoder* encoder = NextToEncode(encoders)) {
        encoder->EncodeNext([&](AVPacket* packet) {
            const AVRational from = encoder->TimeBase();
            const AVRational to = encoder->Stream()->time_base;
            // Every packet at or after JumpAtSeconds is moved later by JumpSeconds in the
            // encoder's time base: at 1/25, a 20 s jump adds 500 to both pts and dts. A zero jump
            // leaves every packet as it is.
            if (jump != 0 && av_compare_ts(packet->pts, from, jumpAt, AV_TIME_BASE_Q) >= 0) {
                const std::int64_t shift = av_rescale_q(jump, AV_TIME_BASE_Q, from);
                packet->pts += shift;
                packet->dts += shift;
            }
            // The packet is then converted to the stream's time base, which the muxer may have set
            // differently in WriteHeader.
            av_packet_rescale_ts(packet, from, to);
            Check(av_interleaved_write_frame(output, packet), "write a packet");
        });
    }
}

}  // namespace

// Every stream and program must exist before the header is written, and the subtitle's single
// packet is written before any picture or sound.
std::string MakeMedia(const TMediaDescription& media, const std::string& path) {
    try {
        AVFormatOutputPtr output = CreateOutput(media, path);
        const TEncoders encoders = AddStreams(output.get(), media);
        // Added after the encoders' streams, so its index comes after all of theirs.
        TSubtitleStream subtitle = AddBoxSubtitle(output.get(), media);
        AddPrograms(output.get(), media.Programs);
        WriteHeader(output.get(), media, path);
        if (media.BoxSubtitle) WriteBoxSubtitle(output.get(), *media.BoxSubtitle, subtitle);
        WritePackets(output.get(), media, encoders);
        Check(av_write_trailer(output.get()), "write the trailer");
    } catch (const std::exception& error) {
        // Any failure is rethrown with the file's path in front of its message.
        throw std::runtime_error("MakeMedia " + path + ": " + error.what());
    }
    return path;
}

}  // namespace zarvex::testmedia
