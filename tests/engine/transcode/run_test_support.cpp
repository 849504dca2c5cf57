#include "run_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/services/ff_ptr.h"
#include "engine/services/ffmpeg_loader.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace zarvex::test {

namespace {

std::string Concatenate(const std::string& first, const std::string& second, const std::string& path) {
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    out << a.rdbuf() << b.rdbuf();
    return path;
}

}  // namespace

TRunMedia::TRunMedia() {
    Media();  // loads the libraries
    Bars = Media().Bars;

    testmedia::TMediaSpec wide = testmedia::BarsAndToneSpec();
    wide.Seconds = 1.0;
    wide.Video->Width = 640;
    wide.Video->Height = 360;
    Wide = testmedia::MakeMedia(wide, Folder.Path("wide.mp4"));

    Jump = testmedia::MakeTimeStampJump(Folder.Path("jump.ts"));

    testmedia::TMediaSpec slow = testmedia::VideoOnlySpec();
    slow.Video->FrameRateNum = 5;
    slow.Video->FrameRateDen = 2;
    Slow = testmedia::MakeMedia(slow, Folder.Path("slow.avi"));

    testmedia::TMediaSpec longer = testmedia::VideoOnlySpec();
    longer.Seconds = 16.0;
    longer.Video->Width = 160;
    longer.Video->Height = 120;
    longer.Video->FrameRateNum = 5;
    Long = testmedia::MakeMedia(longer, Folder.Path("long.mkv"));

    testmedia::TMediaSpec large = testmedia::VideoOnlySpec();
    large.Seconds = 1.0;
    large.Format = "m4v";
    testmedia::TMediaSpec small = large;
    small.Video->Width = 160;
    small.Video->Height = 120;
    SizeSwap = Concatenate(testmedia::MakeMedia(large, Folder.Path("large.m4v")),
                           testmedia::MakeMedia(small, Folder.Path("small.m4v")), Folder.Path("swap.m4v"));

    Truncated = testmedia::MakeTruncated(Folder.Path("truncated.mkv"));
}

const TRunMedia& RunMedia() {
    static const TRunMedia media;
    return media;
}

TFileSummary Summarize(const std::string& path) {
    TFileSummary summary;
    AVFormatInputPtr context = testmedia::OpenAnalysed(path);
    const int video = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* parameters = context->streams[i]->codecpar;
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id);
        const std::string name = descriptor ? descriptor->name : "none";
        if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (summary.AudioStreams++ == 0) summary.AudioCodec = name;
        } else if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++summary.VideoStreams;
            if (static_cast<int>(i) == video) {
                summary.VideoCodec = name;
                summary.Width = parameters->width;
                summary.Height = parameters->height;
            }
        }
    }
    AVPacketPtr packet(av_packet_alloc());
    bool first = true;
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == video) {
            const AVRational base = context->streams[video]->time_base;
            ++summary.VideoFrames;
            const double start = static_cast<double>(packet->pts) * av_q2d(base);
            if (first) summary.FirstVideoTime = start;
            first = false;
            summary.VideoSeconds =
                std::max(summary.VideoSeconds, start + static_cast<double>(packet->duration) * av_q2d(base));
        }
        av_packet_unref(packet.get());
    }
    return summary;
}

testmedia::TRgb TPicture::At(int x, int y) const {
    const auto offset = static_cast<std::size_t>(y * Stride + x * 3);
    return {Rgb[offset], Rgb[offset + 1], Rgb[offset + 2]};
}

std::vector<TPicture> DecodePictures(const std::string& path) {
    std::vector<TPicture> pictures;
    AVFormatInputPtr context = testmedia::OpenAnalysed(path);
    const AVCodec* codec = nullptr;
    const int video = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (video < 0) return pictures;
    const AVStream* stream = context->streams[video];
    AVCodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) throw std::runtime_error("cannot decode " + path);
    AVPacketPtr packet(av_packet_alloc());
    AVFramePtr frame(av_frame_alloc());
    SwsContextPtr scaler;
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            TPicture picture;
            picture.Width = frame->width;
            picture.Height = frame->height;
            picture.Seconds = static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream->time_base);
            // The scaler writes whole aligned rows, and a little past the last one.
            picture.Stride = FFALIGN(frame->width * 3, 64);
            picture.Rgb.resize(static_cast<std::size_t>(picture.Stride * (frame->height + 1)));
            scaler.reset(sws_getContext(
                frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr));
            std::uint8_t* planes[1] = {picture.Rgb.data()};
            const int strides[1] = {picture.Stride};
            sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
            pictures.push_back(std::move(picture));
        }
    };
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == video) {
            avcodec_send_packet(decoder.get(), packet.get());
            receive();
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return pictures;
}

bool Near(const testmedia::TRgb& actual, const testmedia::TRgb& expected) {
    constexpr int tolerance = 40;
    return std::abs(actual.R - expected.R) <= tolerance && std::abs(actual.G - expected.G) <= tolerance &&
           std::abs(actual.B - expected.B) <= tolerance;
}

std::string RunTask(TCustomFFmpeg& task) {
    try {
        task.Transcode();
    } catch (const FFmpegException& error) {
        return error.what();
    }
    return "";
}

void Prepare(TCustomFFmpeg& task, const TTaskSetup& setup) {
    ASSERT_TRUE(task.OpenInput(setup.Input)) << task.LastError();
    ApplyAll(task, setup.Options);
    ASSERT_GT(task.CreateOutput(setup.Output, false), 0) << task.LastError();
}

}  // namespace zarvex::test

namespace zarvex::testmedia {
void PrintTo(const TRgb& colour, std::ostream* out) {
    *out << "rgb(" << int{colour.R} << "," << int{colour.G} << "," << int{colour.B} << ")";
}
}  // namespace zarvex::testmedia
