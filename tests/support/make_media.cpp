// MakeMedia: muxes the synthetic streams of a description into one file.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "media_error.h"
#include "stream_encoder.h"
#include "test_media.h"

namespace zarvex::testmedia {

namespace {

constexpr int kCoverWidth = 64;
constexpr int kCoverHeight = 48;

using TEncoders = std::vector<std::unique_ptr<TStreamEncoder>>;

AVFormatOutputPtr CreateOutput(const TMediaDescription& media, const std::string& path) {
    AVFormatContext* raw = nullptr;
    Check(avformat_alloc_output_context2(&raw, nullptr, media.Format.empty() ? nullptr : media.Format.c_str(),
                                         path.c_str()),
          "choose the container");
    AVFormatOutputPtr output(raw);
    output->flags |= AVFMT_FLAG_BITEXACT;
    for (const auto& [key, value] : media.Metadata)
        av_dict_set(&output->metadata, key.c_str(), value.c_str(), 0);
    return output;
}

TEncoders AddStreams(AVFormatContext* output, const TMediaDescription& media) {
    TEncoders encoders;
    if (media.Video) {
        const double rate = static_cast<double>(media.Video->FrameRateNum) / media.Video->FrameRateDen;
        encoders.push_back(std::make_unique<TStreamEncoder>(output, *media.Video,
                                                            std::llround(media.Seconds * rate), false));
    }
    for (const TAudioDescription& audio : media.Audio) {
        const double seconds = media.Seconds - audio.StartSeconds;
        encoders.push_back(
            std::make_unique<TStreamEncoder>(output, audio, std::llround(seconds * audio.SampleRate)));
    }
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
        if (!program) throw std::runtime_error("out of memory");
        av_dict_set(&program->metadata, "service_provider", wanted.Provider.c_str(), 0);
        av_dict_set(&program->metadata, "service_name", wanted.Name.c_str(), 0);
        for (const int index : wanted.Streams)
            av_program_add_stream_index(output, wanted.Id, static_cast<unsigned>(index));
    }
}

void WriteHeader(AVFormatContext* output, const TMediaDescription& media, const std::string& path) {
    if (!(output->oformat->flags & AVFMT_NOFILE))
        Check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), "create");
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : media.MuxerOptions)
        av_dict_set(&options, key.c_str(), value.c_str(), 0);
    const int result = avformat_write_header(output, &options);
    const AVDictionaryPtr notTaken(options);
    Check(result, "write the header");
    if (const AVDictionaryEntry* left = av_dict_get(notTaken.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX)) {
        throw std::runtime_error(std::string("the muxer has no option ") + left->key);
    }
}

// The encoder that is furthest behind in time goes next, so the muxer gets interleaved packets.
TStreamEncoder* NextToEncode(const TEncoders& encoders) {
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
    const auto jumpAt = static_cast<std::int64_t>(std::llround(media.JumpAtSeconds * AV_TIME_BASE));
    const auto jump = static_cast<std::int64_t>(std::llround(media.JumpSeconds * AV_TIME_BASE));
    while (TStreamEncoder* encoder = NextToEncode(encoders)) {
        encoder->EncodeNext([&](AVPacket* packet) {
            const AVRational from = encoder->TimeBase();
            const AVRational to = encoder->Stream()->time_base;
            if (jump != 0 && av_compare_ts(packet->pts, from, jumpAt, AV_TIME_BASE_Q) >= 0) {
                const std::int64_t shift = av_rescale_q(jump, AV_TIME_BASE_Q, from);
                packet->pts += shift;
                packet->dts += shift;
            }
            av_packet_rescale_ts(packet, from, to);
            Check(av_interleaved_write_frame(output, packet), "write a packet");
        });
    }
}

}  // namespace

std::string MakeMedia(const TMediaDescription& media, const std::string& path) {
    try {
        AVFormatOutputPtr output = CreateOutput(media, path);
        const TEncoders encoders = AddStreams(output.get(), media);
        AddPrograms(output.get(), media.Programs);
        WriteHeader(output.get(), media, path);
        WritePackets(output.get(), media, encoders);
        Check(av_write_trailer(output.get()), "write the trailer");
    } catch (const std::exception& error) {
        throw std::runtime_error("MakeMedia " + path + ": " + error.what());
    }
    return path;
}

}  // namespace zarvex::testmedia
