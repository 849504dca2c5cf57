// The encoder parameters of new output streams: what the options ask for, adjusted to what the
// encoder takes.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "transcode_test_support.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zarvex::test {
namespace {

using TOptions = std::vector<std::pair<std::string, std::string>>;

// StreamOf keeps its task in task_, so a returned stream reference stays valid only until the next
// StreamOf call replaces the task.
class NewStreamTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Media(); }

    // The first stream of the kind of a new output file made from the input with the options;
    // logged receives what the task logged while creating the output.
    const TOutputStream& StreamOf(const std::string& input, const TOptions& options,
                                  const std::string& output, AVMediaType type,
                                  std::vector<TLogged>* logged = nullptr) {
        // Destroys the task of any earlier call, so references it returned no longer point into a
        // live task.
        task_ = std::make_unique<TCustomFFmpeg>();
        // An empty input name makes an output with no input, which exercises the encoder's and
        // format's defaults.
        if (!input.empty()) {
            EXPECT_TRUE(task_->OpenInput(input)) << task_->LastError();
        }
        ApplyAll(*task_, options);
        {
            // The capture covers only CreateOutput, so messages from opening the input and
            // applying options are not in logged.
            TLogCapture log(task_.get());
            // Failing to create throws, and gtest reports the exception as a failure of the
            // calling test with this text.
            if (task_->CreateOutput(folder_.Path(output), false) < 1)
                throw std::runtime_error(output + ": " + task_->LastError());
            if (logged) *logged = log.Messages();
        }
        // Streams are searched in output order, so with several of the kind the first wins.
        for (const TOutputStream& slot : LastOutput(*task_).Streams) {
            if (slot.Encoder->codec_type == type) return slot;
        }
        throw std::runtime_error(output + " has no stream of the kind");
    }

    testmedia::TTempFolder folder_;
    std::unique_ptr<TCustomFFmpeg> task_;
};

// MPEG-1 snaps 29.97 to 30000/1001, but "force_fps" keeps 2997/100 as asked; a format the encoder
// cannot take, such as rgb24, falls back to one it can.
TEST_F(NewStreamTest, PictureParametersFallBackToWhatTheEncoderTakes) {
    const struct {
        std::string Input;
        TOptions Options;
        std::string Output;
        AVRational Rate;
        AVPixelFormat Format;
    } cases[] = {
        {Media().Bars, {}, "out.mp4", {25, 1}, AV_PIX_FMT_YUV420P},
        {"", {}, "out.mp4", {25, 1}, AV_PIX_FMT_YUV420P},  // no input: 25 fps, the encoder's first format
        // MPEG-1 knows a fixed list of rates.
        {Media().Bars,
         {{"vcodec", "mpeg1video"}, {"r", "29.97"}},
         "out.mpg",
         {30000, 1001},
         AV_PIX_FMT_YUV420P},
        {Media().Bars,
         {{"vcodec", "mpeg1video"}, {"r", "29.97"}, {"force_fps", "1"}},
         "out.mpg",
         {2997, 100},
         AV_PIX_FMT_YUV420P},
        // MJPEG writes full-range pictures unless non-standard files are allowed.
        {Media().Bars, {{"vcodec", "mjpeg"}}, "out.avi", {25, 1}, AV_PIX_FMT_YUVJ420P},
        {Media().Bars, {{"vcodec", "mjpeg"}, {"strict", "-1"}}, "out.avi", {25, 1}, AV_PIX_FMT_YUV420P},
        {Media().Bars,
         {{"vcodec", "mjpeg"}, {"pix_fmt", "yuv422p"}, {"strict", "-1"}},
         "out.avi",
         {25, 1},
         AV_PIX_FMT_YUV422P},
        {Media().Bars, {{"vcodec", "mjpeg"}, {"pix_fmt", "rgb24"}}, "out.avi", {25, 1}, AV_PIX_FMT_YUVJ420P},
        {Media().Bars, {{"vcodec", "libx264"}, {"pix_fmt", "rgb24"}}, "out.mkv", {25, 1}, AV_PIX_FMT_YUV420P},
    };
    for (const auto& c : cases) {
        const std::string label = c.Output + " " + testing::PrintToString(c.Options);
        const AVCodecContext* encoder =
            StreamOf(c.Input, c.Options, c.Output, AVMEDIA_TYPE_VIDEO).Encoder.get();
        EXPECT_EQ(encoder->framerate.num, c.Rate.num) << label;
        EXPECT_EQ(encoder->framerate.den, c.Rate.den) << label;
        // The time base must be the exact inverse of the frame rate: 30000/1001 fps gives
        // 1001/30000.
        EXPECT_EQ(av_cmp_q(encoder->time_base, av_inv_q(c.Rate)), 0) << label;
        EXPECT_STREQ(av_get_pix_fmt_name(encoder->pix_fmt), av_get_pix_fmt_name(c.Format)) << label;
        // The requested pixel format is cleared once the output exists, so a following output
        // starts without it.
        EXPECT_EQ(task_->Options().State().PixelFormat, AV_PIX_FMT_NONE) << label;
    }
}

// For a 4:3 frame, a 16:9 display aspect gives a sample aspect of (16/9)/(4/3) = 4/3, while
// 640x360 is already 16:9 and gives 1:1.
TEST_F(NewStreamTest, SampleAspectComesFromTheDisplayAspect) {
    const struct {
        std::string Input;
        TOptions Options;
        AVRational SampleAspect;
    } cases[] = {
        {Media().Bars, {}, {1, 1}},
        {Media().WideSamples, {}, {2, 1}},
        {Media().Bars, {{"aspect", "16:9"}}, {4, 3}},
        {Media().Bars, {{"aspect", "16:9"}, {"s", "640x360"}}, {1, 1}},
        {"", {{"aspect", "16:9"}}, {4, 3}},  // no size: taken as a 4:3 frame
    };
    for (const auto& c : cases) {
        const TOutputStream& slot = StreamOf(c.Input, c.Options, "out.mkv", AVMEDIA_TYPE_VIDEO);
        const std::string label = c.Input + " " + testing::PrintToString(c.Options);
        // Both the encoder and the stream must carry the ratio, since the muxer writes what the
        // stream holds.
        EXPECT_EQ(av_cmp_q(slot.Encoder->sample_aspect_ratio, c.SampleAspect), 0) << label;
        EXPECT_EQ(av_cmp_q(slot.Stream->sample_aspect_ratio, c.SampleAspect), 0) << label;
    }
}

// "rc_override" entries are start,end,q split by "/": a positive q is a qscale (2), a negative one
// a quality factor in percent (-50 gives 0.5 with qscale 0); "dc" 9 becomes precision 1; "intra"
// gives gop 0; "bufsize" 400000 sets three quarters, 300000, as initial occupancy.
TEST_F(NewStreamTest, VideoOptionsReachTheEncoder) {
    const AVCodecContext* encoder = StreamOf(Media().Bars,
                                             {{"vcodec", "mpeg4"},
                                              {"intra", "1"},
                                              {"qscale", "3"},
                                              {"rc_override", "0,10,2/11,20,-50"},
                                              {"bufsize", "400000"},
                                              {"dc", "9"},
                                              {"pass", "1"},
                                              {"psnr", "1"},
                                              {"vtag", "XVID"},
                                              {"vglobal", "2"},
                                              {"s", "176x144"}},
                                             "out.mp4", AVMEDIA_TYPE_VIDEO)
                                        .Encoder.get();
    EXPECT_EQ(encoder->width, 176);
    EXPECT_EQ(encoder->height, 144);
    EXPECT_EQ(encoder->gop_size, 0);
    EXPECT_TRUE(encoder->flags & AV_CODEC_FLAG_QSCALE);
    EXPECT_EQ(encoder->global_quality, 3 * FF_QP2LAMBDA);
    ASSERT_EQ(encoder->rc_override_count, 2);
    EXPECT_EQ(encoder->rc_override[0].start_frame, 0);
    EXPECT_EQ(encoder->rc_override[0].end_frame, 10);
    EXPECT_EQ(encoder->rc_override[0].qscale, 2);
    EXPECT_FLOAT_EQ(encoder->rc_override[0].quality_factor, 1.0f);
    EXPECT_EQ(encoder->rc_override[1].start_frame, 11);
    EXPECT_EQ(encoder->rc_override[1].qscale, 0);
    EXPECT_FLOAT_EQ(encoder->rc_override[1].quality_factor, 0.5f);
    EXPECT_EQ(encoder->rc_initial_buffer_occupancy, 300000);
    EXPECT_EQ(encoder->intra_dc_precision, 1);
    EXPECT_TRUE(encoder->flags & AV_CODEC_FLAG_PASS1);
    EXPECT_FALSE(encoder->flags & AV_CODEC_FLAG_PASS2);
    EXPECT_TRUE(encoder->flags & AV_CODEC_FLAG_PSNR);
    EXPECT_EQ(encoder->codec_tag, MKTAG('X', 'V', 'I', 'D'));
    // "vglobal" 2 asks for local headers and so takes the decision away from the format.
    EXPECT_TRUE(encoder->flags2 & AV_CODEC_FLAG2_LOCAL_HEADER);
    EXPECT_FALSE(encoder->flags & AV_CODEC_FLAG_GLOBAL_HEADER);
}

// MP4 wants global headers for both streams and AVI for neither unless "vglobal" 1 asks for them;
// the option affects video only, so audio follows the format alone.
TEST_F(NewStreamTest, GlobalHeadersWhereTheFormatWantsThem) {
    const struct {
        std::string Output;
        TOptions Options;
        bool Global;
    } cases[] = {
        {"out.mp4", {}, true},
        {"out.avi", {}, false},
        {"out.avi", {{"vglobal", "1"}}, true},
        {"out.mp4", {{"flags", "+qscale"}}, true},  // copied flags must not wipe it out
    };
    for (const auto& c : cases) {
        const std::string label = c.Output + " " + testing::PrintToString(c.Options);
        const auto global = [](const TOutputStream& slot) {
            return (slot.Encoder->flags & AV_CODEC_FLAG_GLOBAL_HEADER) != 0;
        };
        // Each StreamOf call replaces task_, so the flag is read inside global before the second
        // call frees the first stream.
        EXPECT_EQ(global(StreamOf(Media().Bars, c.Options, c.Output, AVMEDIA_TYPE_VIDEO)), c.Global) << label;
        const bool audioGlobal = c.Output == "out.mp4";
        EXPECT_EQ(global(StreamOf(Media().Bars, c.Options, c.Output, AVMEDIA_TYPE_AUDIO)), audioGlobal)
            << label;
    }
}

// MP2 cannot code 11025 Hz, so the closest supported rate, 16000, is taken and one warning says
// so; an empty Logged vector means nothing at all was logged.
TEST_F(NewStreamTest, SoundParametersFallBackToWhatTheEncoderTakes) {
    const std::string warning = "Requested sampling rate unsupported using closest supported (16000)";
    const struct {
        std::string Input;
        TOptions Options;
        std::string Output;
        int Rate;
        AVSampleFormat Format;
        std::uint64_t Layout;
        std::vector<TLogged> Logged;
    } cases[] = {
        {Media().Bars, {}, "out.mp4", 44100, AV_SAMPLE_FMT_FLTP, AV_CH_LAYOUT_MONO, {}},
        {Media().Bars,
         {{"acodec", "mp2"}, {"ar", "11025"}},
         "out.mpg",
         16000,
         AV_SAMPLE_FMT_S16,
         AV_CH_LAYOUT_MONO,
         {{llWarning, warning}}},
        {Media().WideSamples,
         {{"acodec", "pcm_s16le"}},
         "out.wav",
         48000,
         AV_SAMPLE_FMT_S16,
         AV_CH_LAYOUT_STEREO,
         {}},
        // Another channel count drops the input's layout for the usual one of the count.
        {Media().WideSamples, {{"ac", "1"}}, "out.mkv", 48000, AV_SAMPLE_FMT_FLTP, AV_CH_LAYOUT_MONO, {}},
        {Media().Bars,
         {{"ac", "6"}, {"acodec", "ac3"}},
         "out.mkv",
         44100,
         AV_SAMPLE_FMT_FLTP,
         AV_CH_LAYOUT_5POINT1_BACK,
         {}},
    };
    for (const auto& c : cases) {
        const std::string label = c.Output + " " + testing::PrintToString(c.Options);
        std::vector<TLogged> logged;
        const TOutputStream& slot = StreamOf(c.Input, c.Options, c.Output, AVMEDIA_TYPE_AUDIO, &logged);
        const AVCodecContext* encoder = slot.Encoder.get();
        EXPECT_EQ(encoder->sample_rate, c.Rate) << label;
        // The sound time base is one sample: 16000 Hz gives 1/16000.
        EXPECT_EQ(av_cmp_q(encoder->time_base, AVRational{1, c.Rate}), 0) << label;
        EXPECT_STREQ(av_get_sample_fmt_name(encoder->sample_fmt), av_get_sample_fmt_name(c.Format)) << label;
        // The layout is compared by its channel mask, so 6 channels with AC-3 must come out as the
        // 5.1 back layout.
        EXPECT_EQ(encoder->ch_layout.u.mask, c.Layout) << label;
        EXPECT_EQ(logged, c.Logged) << label;
    }
}

}  // namespace
}  // namespace zarvex::test
