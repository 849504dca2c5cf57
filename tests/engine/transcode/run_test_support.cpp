/*
 * Builds the run tests' clips once, reads converted files back through libavformat into a
 * TFileSummary, and wraps a task's setup and run. RunMedia keeps one TRunMedia in a function-local
 * static; its constructor first touches the shared Media() so the libraries are loaded, then
 * writes each clip into its own temporary folder. Prepare opens the input, applies options, then
 * creates the output, in that order. RunTask turns an FFmpegException into its message, so tests
 * compare one string: empty means success.
 */
#include "run_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/services/ff_ptr.h"
#include "engine/services/ffmpeg_loader.h"
#include "media_reading.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace zarvex::test {

namespace {

// Appends the bytes of second after those of first in a new file at path and returns path;
// SizeSwap uses it to make one elementary stream whose picture size changes halfway.
std::string Concatenate(const std::string& first, const std::string& second, const std::string& path) {
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    out << a.rdbuf() << b.rdbuf();
    return path;
}

}  // namespace

TRunMedia::TRunMedia() {
    // The shared media must exist first, since it loads the libraries the clip writers need; Bars
    // is reused rather than written again.
    Media();  // loads the libraries
    Bars = Media().Bars;

    testmedia::TMediaDescription wide = testmedia::BarsAndToneDescription();
    wide.Seconds = 1.0;
    wide.Video->Width = 640;
    wide.Video->Height = 360;
    Wide = testmedia::MakeMedia(wide, Folder.Path("wide.mp4"));

    Jump = testmedia::MakeTimeStampJump(Folder.Path("jump.ts"));

    testmedia::TMediaDescription slow = testmedia::VideoOnlyDescription();
    // 5/2 gives the 2.5 fps of Slow.
    slow.Video->FrameRateNum = 5;
    slow.Video->FrameRateDen = 2;
    Slow = testmedia::MakeMedia(slow, Folder.Path("slow.avi"));

    testmedia::TMediaDescription longer = testmedia::VideoOnlyDescription();
    longer.Seconds = 16.0;
    longer.Video->Width = 160;
    longer.Video->Height = 120;
    // At 5 fps the 16 s of Long come to about 80 frames.
    longer.Video->FrameRateNum = 5;
    Long = testmedia::MakeMedia(longer, Folder.Path("long.mkv"));

    testmedia::TMediaDescription large = testmedia::VideoOnlyDescription();
    large.Seconds = 1.0;
    large.Format = "m4v";
    // small copies large (m4v, 1 s) and changes only the picture size, so the two halves differ in
    // size alone.
    testmedia::TMediaDescription small = large;
    small.Video->Width = 160;
    small.Video->Height = 120;
    SizeSwap = Concatenate(testmedia::MakeMedia(large, Folder.Path("large.m4v")),
                           testmedia::MakeMedia(small, Folder.Path("small.m4v")), Folder.Path("swap.m4v"));

    Truncated = testmedia::MakeTruncated(Folder.Path("truncated.mkv"));
}

// Built on the first call and kept until the program ends; later calls return the same clips.
const TRunMedia& RunMedia() {
    static const TRunMedia media;
    return media;
}

// av_find_best_stream picks the one video stream whose codec, size and packets are reported; on
// failure it returns a negative code that no stream index equals, so those fields keep their
// defaults.
TFileSummary Summarize(const std::string& path) {
    TFileSummary summary;
    AVFormatInputPtr context = testmedia::OpenForReading(path);
    const int video = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVCodecParameters* parameters = context->streams[i]->codecpar;
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id);
        // An id without a descriptor is reported as "none".
        const std::string name = descriptor ? descriptor->name : "none";
        if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            // The post-increment test is true only for the first audio stream, so AudioCodec names
            // that one while AudioStreams counts them all.
            if (summary.AudioStreams++ == 0) summary.AudioCodec = name;
        } else if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++summary.VideoStreams;
            // VideoStreams counts every video stream, but size and codec come only from the chosen
            // one.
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
            // Times are pts times the stream time base; with base 1/1000, pts 1960 and duration
            // 40, the packet ends at 2.0 s. FirstVideoTime is the first packet in read order, not
            // the smallest pts.
            const double start = static_cast<double>(packet->pts) * av_q2d(base);
            if (first) summary.FirstVideoTime = start;
            first = false;
            summary.VideoSeconds =
                std::max(summary.VideoSeconds, start + static_cast<double>(packet->duration) * av_q2d(base));
        }
        // Unreferencing lets the same packet be filled by the next read.
        av_packet_unref(packet.get());
    }
    return summary;
}

// Only FFmpegException is turned into text; any other exception reaches the test.
std::string RunTask(TCustomFFmpeg& task) {
    try {
        task.Transcode();
    } catch (const FFmpegException& error) {
        return error.what();
    }
    return "";
}

// A failed ASSERT here returns from Prepare only, so the calling test goes on with a task that was
// not fully set up.
void Prepare(TCustomFFmpeg& task, const TTaskSetup& setup) {
    ASSERT_TRUE(task.OpenInput(setup.Input)) << task.LastError();
    ApplyAll(task, setup.Options);
    ASSERT_GT(task.CreateOutput(setup.Output, false), 0) << task.LastError();
}

}  // namespace zarvex::test
