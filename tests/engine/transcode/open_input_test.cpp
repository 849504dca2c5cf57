// Opening inputs: failures and their texts, the seek to the start time, the option state taken
// from the input, decoder contexts, programs, and the expected duration.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/ff_ptr.h"
#include "transcode_test_support.h"

namespace zarvex::test {
namespace {

using TOptions = std::vector<std::pair<std::string, std::string>>;

// SetUpTestSuite calls Media() once before the first test of the suite, so whatever it prepares is
// in place before any case runs.
class OpenInputTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Media(); }
};

// Seconds of the first packet read from the input, on the file's own time line.
double FirstPacketSeconds(const TInputFile& input) {
    AVPacketPtr packet(av_packet_alloc());
    EXPECT_GE(av_read_frame(input.Context.get(), packet.get()), 0);
    // The packet may belong to any stream, so its own stream's time base converts pts to seconds,
    // e.g. pts 25 at 1/25 gives 1.0.
    const AVStream* stream = input.Context->streams[packet->stream_index];
    return static_cast<double>(packet->pts) * av_q2d(stream->time_base);
}

TEST_F(OpenInputTest, FailuresLeaveNoInputAndSayWhy) {
    // Built inside the media folder, so the expected error text carries the same full path that
    // OpenInput reports.
    const std::string missing = Media().Folder.Path("missing.mp4");
    const struct {
        std::string File;
        TOptions Options;
        std::string Error;
    } cases[] = {
        {Media().Bars, {{"f", "nosuchformat"}}, "Unknown input format: \"nosuchformat\""},
        {missing, {}, missing + ": No such file or directory"},
        {Media().Text, {}, Media().Text + ": Invalid data found when processing input"},
        {Media().TwoPrograms, {{"programid", "9"}}, "Specified program id not found"},
        // The demuxer takes the text for H.264 but no stream parameters come out of it.
        {Media().Text, {{"f", "h264"}}, Media().Text + ": could not find codec parameters"},
        {Media().Text, {{"f", "h264"}, {"v", "-1"}}, Media().Text + ": could not find codec parameters"},
        {Media().Bars, {{"vcodec", "nosuchcodec"}}, "Unknown decoder 'nosuchcodec'"},
        {Media().Bars, {{"acodec", "h264"}}, "Invalid decoder type 'h264'"},
    };
    // Each case gets a fresh task: after the options are applied, OpenInput must fail with exactly
    // the expected LastError text and leave no entry in Inputs.
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        ApplyAll(task, c.Options);
        // Streaming the expected text labels which case failed.
        EXPECT_FALSE(task.OpenInput(c.File)) << c.Error;
        EXPECT_EQ(task.LastError(), c.Error);
        EXPECT_TRUE(task.Inputs().empty()) << c.Error;
        // What the failed input used up is gone: the next input opens with the defaults.
        EXPECT_TRUE(task.OpenInput(Media().Bars)) << c.Error << " then: " << task.LastError();
    }
}

TEST_F(OpenInputTest, FailedAnalysisIsLoggedUnlessQuiet) {
    // -1 is the quiet level, so no message is logged; at 0 the analysis failure appears once at
    // llVerbose with the same text that LastError gives.
    for (const int verbosity : {-1, 0}) {
        TCustomFFmpeg task;
        ApplyAll(task, {{"f", "h264"}, {"v", std::to_string(verbosity)}});
        // The capture is attached before OpenInput so that it sees messages logged while the input
        // is analysed.
        TLogCapture log(&task);
        EXPECT_FALSE(task.OpenInput(Media().Text));
        const std::vector<TLogged> expected =
            verbosity < 0
                ? std::vector<TLogged>{}
                : std::vector<TLogged>{{llVerbose, Media().Text + ": could not find codec parameters"}};
        EXPECT_EQ(log.Messages(), expected) << "verbosity " << verbosity;
    }
}

TEST_F(OpenInputTest, StartTimeSeeksAndSetsTheTimeStampOffset) {
    // Offset is in microseconds: ss 1 gives -1000000; itsoffset 3 with ss 1 gives 3000000 -
    // 1000000 = 2000000; with copyts the start time is not taken off, leaving 3000000.
    const struct {
        TOptions Options;
        std::int64_t Offset;  // before the file's own start time is taken off
        double FirstPacket;
    } cases[] = {
        {{}, 0, 0.0},
        {{{"ss", "1"}}, -1000000, 1.0},
        {{{"ss", "1"}, {"itsoffset", "3"}}, 2000000, 1.0},
        // Copied time stamps keep their values: only the input offset moves them.
        {{{"ss", "1"}, {"itsoffset", "3"}, {"copyts", ""}}, 3000000, 1.0},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        ApplyAll(task, c.Options);
        ASSERT_TRUE(task.OpenInput(Media().Bars)) << task.LastError();
        const TInputFile& input = task.Inputs().front();
        const bool copied = task.Options().State().CopyTimestamps;
        // A missing start time counts as 0, so for a file starting at 0 the expected TsOffset is
        // just c.Offset.
        const std::int64_t fileStart =
            input.Context->start_time == AV_NOPTS_VALUE ? 0 : input.Context->start_time;
        // With copyts the file's own start is kept, so only the non-copied cases subtract it.
        EXPECT_EQ(input.TsOffset, c.Offset - (copied ? 0 : fileStart)) << c.Offset;
        // Backward seek: the key frame at 1 s, or the audio packet just before it.
        EXPECT_NEAR(FirstPacketSeconds(input), c.FirstPacket, 0.05) << c.Offset;
        // The start time is used up by this input and reset to 0.
        EXPECT_EQ(task.Options().State().StartTime, 0) << "the next input would seek again";
    }
}

// Each case opens one file and compares the picture and sound settings copied into the option
// state with what the file holds.
TEST_F(OpenInputTest, OptionStateTakesThePictureAndSoundOfTheInput) {
    const struct {
        std::string File;
        TOptions Options;
        int Width, Height;
        double Aspect;
        AVRational Rate;
        int SampleRate, Channels;
        std::uint64_t Layout;
    } cases[] = {
        {Media().Bars, {}, 320, 240, 4.0 / 3, {25, 1}, 44100, 1, AV_CH_LAYOUT_MONO},
        // A 2:1 sample aspect doubles the display aspect.
        {Media().WideSamples, {}, 320, 240, 8.0 / 3, {25, 1}, 48000, 2, AV_CH_LAYOUT_STEREO},
        // Low-resolution decoding gives a picture half the size.
        {Media().Bars, {{"lowres", "1"}}, 160, 120, 4.0 / 3, {25, 1}, 44100, 1, AV_CH_LAYOUT_MONO},
        // Cover art is no picture source: the picture settings stay as they were.
        {Media().CoverMp3, {}, 0, 0, 0.0, {0, 0}, 44100, 1, AV_CH_LAYOUT_MONO},
        // Streams of other programs are not read: program 2 has no picture.
        {Media().TwoPrograms, {{"programid", "2"}}, 0, 0, 0.0, {0, 0}, 44100, 1, AV_CH_LAYOUT_MONO},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        ApplyAll(task, c.Options);
        ASSERT_TRUE(task.OpenInput(c.File)) << task.LastError();
        const TOptionState& state = task.Options().State();
        EXPECT_EQ(state.FrameWidth, c.Width) << c.File;
        EXPECT_EQ(state.FrameHeight, c.Height) << c.File;
        // 320/240 gives 4/3; a 2:1 sample aspect doubles it to 8/3.
        EXPECT_NEAR(state.FrameAspectRatio, c.Aspect, 1e-6) << c.File;
        EXPECT_EQ(state.FrameRate.num, c.Rate.num) << c.File;
        EXPECT_EQ(state.FrameRate.den, c.Rate.den) << c.File;
        // A pixel format is only taken when a picture source was found, so cases without one
        // expect AV_PIX_FMT_NONE.
        EXPECT_EQ(state.PixelFormat, c.Width ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_NONE) << c.File;
        EXPECT_EQ(state.SampleRate, c.SampleRate) << c.File;
        EXPECT_EQ(state.Channels, c.Channels) << c.File;
        EXPECT_EQ(state.ChannelLayout, c.Layout) << c.File;
        EXPECT_EQ(state.SampleFormat, AV_SAMPLE_FMT_FLTP) << c.File;  // what the decoders put out
        // One frame rate is recorded per input with a picture source, none otherwise.
        EXPECT_EQ(task.InputVideoFrameRates().size(), c.Width ? 1u : 0u) << c.File;
    }
}

// acodec names the decoder for audio only, skip_frame reaches only the video decoder, and itsscale
// 1:2.5 scales stream 1 alone, so stream 0 keeps TsScale 0.0.
TEST_F(OpenInputTest, EveryStreamGetsADecoderContextWithTheOptionsForItsKind) {
    TCustomFFmpeg task;
    ApplyAll(task, {{"acodec", "aac_fixed"}, {"skip_frame", "nokey"}, {"itsscale", "1:2.5"}});
    ASSERT_TRUE(task.OpenInput(Media().Bars)) << task.LastError();
    const TInputFile& input = task.Inputs().front();
    // One TInputStream per demuxer stream in the same order, so Streams[0] and Streams[1] line up
    // with streams[0] and streams[1].
    ASSERT_EQ(input.Streams.size(), input.Context->nb_streams);
    ASSERT_EQ(input.Streams.size(), 2u);

    const TInputStream& video = input.Streams[0];
    const TInputStream& audio = input.Streams[1];
    // Without a codec option the decoder is the demuxer's default for the codec id and no named
    // decoder is kept.
    EXPECT_EQ(video.NamedDecoder, nullptr);
    EXPECT_STREQ(video.Decoder->codec->name, "mpeg4");
    EXPECT_EQ(video.Decoder->width, 320);
    EXPECT_EQ(video.Decoder->skip_frame, AVDISCARD_NONKEY);
    // av_cmp_q returns 0 when the two rationals are equal.
    EXPECT_EQ(av_cmp_q(video.Decoder->pkt_timebase, input.Context->streams[0]->time_base), 0);
    EXPECT_EQ(video.TsScale, 0.0);

    ASSERT_NE(audio.NamedDecoder, nullptr);
    EXPECT_STREQ(audio.NamedDecoder->name, "aac_fixed");
    EXPECT_EQ(audio.Decoder->codec, audio.NamedDecoder);
    EXPECT_EQ(audio.Decoder->sample_rate, 44100);
    EXPECT_EQ(audio.Decoder->skip_frame, AVDISCARD_DEFAULT) << "a video option";
    EXPECT_EQ(audio.TsScale, 2.5);
    EXPECT_EQ(input.Context->audio_codec_id, AV_CODEC_ID_AAC) << "the demuxer analyses with it too";
}

// TwoPrograms has three streams: by the table, program 1 holds streams 0 and 1 and program 2 holds
// stream 2; vn discards stream 0 and an discards streams 1 and 2.
TEST_F(OpenInputTest, ProgramIdAndDisabledKindsDiscardStreams) {
    const struct {
        TOptions Options;
        std::vector<AVDiscard> Discards;
    } cases[] = {
        {{}, {AVDISCARD_DEFAULT, AVDISCARD_DEFAULT, AVDISCARD_DEFAULT}},
        {{{"programid", "2"}}, {AVDISCARD_ALL, AVDISCARD_ALL, AVDISCARD_DEFAULT}},
        {{{"programid", "1"}}, {AVDISCARD_DEFAULT, AVDISCARD_DEFAULT, AVDISCARD_ALL}},
        {{{"vn", "1"}}, {AVDISCARD_ALL, AVDISCARD_DEFAULT, AVDISCARD_DEFAULT}},
        {{{"an", "1"}}, {AVDISCARD_DEFAULT, AVDISCARD_ALL, AVDISCARD_ALL}},
    };
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        ApplyAll(task, c.Options);
        ASSERT_TRUE(task.OpenInput(Media().TwoPrograms)) << task.LastError();
        const AVFormatContext* input = task.Inputs().front().Context.get();
        std::vector<AVDiscard> discards;
        for (unsigned i = 0; i < input->nb_streams; ++i)
            discards.push_back(input->streams[i]->discard);
        EXPECT_EQ(discards, c.Discards) << testing::PrintToString(c.Options);
        // The program id is used up by this input and reset to 0.
        EXPECT_EQ(task.Options().State().ProgramId, 0);
    }
}

// Raw inputs learn their sample rate and channels from the options, as the old demuxer
// parameters told them.
TEST_F(OpenInputTest, SoundOptionsReachARawDemuxer) {
    // s16le has no header, so ar and ac are the only source of the rate and channel count read
    // back from the stream's parameters.
    const struct {
        std::string Rate, Channels;
        int ExpectedRate, ExpectedChannels;
    } cases[] = {{"22050", "1", 22050, 1}, {"8000", "2", 8000, 2}};
    for (const auto& c : cases) {
        TCustomFFmpeg task;
        ApplyAll(task, {{"f", "s16le"}, {"ar", c.Rate}, {"ac", c.Channels}});
        ASSERT_TRUE(task.OpenInput(Media().Tone)) << task.LastError();
        const AVCodecParameters* sound = task.Inputs().front().Context->streams[0]->codecpar;
        EXPECT_EQ(sound->sample_rate, c.ExpectedRate);
        EXPECT_EQ(sound->ch_layout.nb_channels, c.ExpectedChannels);
    }
}

TEST_F(OpenInputTest, ExpectedDurationIsTheLongestInput) {
    TCustomFFmpeg task;
    // -1 means no duration is known, which is the case before any input is opened.
    EXPECT_EQ(task.ExpectedDuration(), -1);
    ASSERT_TRUE(task.OpenInput(Media().RawVideo)) << task.LastError();
    // Guards the premise: an input without a duration must leave ExpectedDuration at -1.
    ASSERT_EQ(task.Inputs()[0].Context->duration, AV_NOPTS_VALUE) << "the raw stream should tell no duration";
    EXPECT_EQ(task.ExpectedDuration(), -1);

    ASSERT_TRUE(task.OpenInput(Media().Bars)) << task.LastError();
    ASSERT_TRUE(task.OpenInput(Media().ShortBars)) << task.LastError();
    // The result is the largest duration of all inputs, here Bars at index 1, checked against
    // ShortBars at index 2.
    const std::int64_t longest = task.Inputs()[1].Context->duration;
    EXPECT_GT(longest, task.Inputs()[2].Context->duration);
    EXPECT_EQ(task.ExpectedDuration(), longest);
}

}  // namespace
}  // namespace zarvex::test
