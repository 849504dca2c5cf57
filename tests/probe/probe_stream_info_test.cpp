// The file, audio and video records and the rules of the calls that fill them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "probe/av_probe.h"
#include "probe_test_helpers.h"
#include "test_media.h"

namespace zarvex {
namespace {

using testmedia::TTempFolder;

class ProbeStreamInfoTest : public testing::Test {
protected:
    // The files are generated once for the suite and shared by all its tests.
    static void SetUpTestSuite() {
        LoadEngineLibraries();
        folder_ = std::make_unique<TTempFolder>();
        bars_ = testmedia::MakeBarsAndTone(folder_->Path("bars.mp4"));
        stereo_ = testmedia::MakeStereo48k(folder_->Path("stereo.mp4"));
        anamorphic_ = testmedia::MakeAnamorphic(folder_->Path("anamorphic.mp4"));
        video_ = testmedia::MakeVideoOnly(folder_->Path("video.mp4"));
        tone_ = testmedia::MakeAudioOnly(folder_->Path("tone.wav"));
        cover_ = testmedia::MakeMp3WithCover(folder_->Path("cover.mp3"));
        twoAudio_ = testmedia::MakeTwoAudioStreams(folder_->Path("two_audio.mkv"));
        testmedia::TMediaDescription dated = testmedia::VideoOnlyDescription();
        dated.Metadata = {{"creation_time", "2021-07-01T12:00:00.000000Z"}};
        dated_ = testmedia::MakeMedia(dated, folder_->Path("dated.mp4"));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static inline std::unique_ptr<TTempFolder> folder_;
    static inline std::string bars_, stereo_, anamorphic_, video_, tone_, cover_, twoAudio_, dated_;
};

TEST_F(ProbeStreamInfoTest, RefusedStreamsLeaveTheRecordResetAndSayWhy) {
    // Index -1 asks for the first stream of the kind and fails with "no ... stream" when there is
    // none; the index of a stream of the other kind fails as "not ... stream", and one past the
    // last, like 2 or 7 in the two-stream bars file, as invalid.
    const struct {
        // A reference is enough here, because the file names are static members that outlive the
        // loop.
        const std::string& File;
        bool Audio;  // which getter
        int Index;
        const char* Error;
    } cases[] = {
        {tone_, false, -1, "no video stream."},
        {video_, true, -1, "no audio stream."},
        {cover_, false, -1, "no video stream."},
        {cover_, false, 1, "stream #1 is not video stream."},
        {bars_, true, 0, "stream #0 is not audio stream."},
        {bars_, false, 1, "stream #1 is not video stream."},
        {bars_, true, 2, "stream index #2 is invalid."},
        {bars_, false, 7, "stream index #7 is invalid."},
    };
    for (const auto& c : cases) {
        TAVProbe probe;
        ASSERT_TRUE(probe.LoadFile(c.File));
        TAudioStreamInfo audio;
        TVideoStreamInfo video;
        // Filled from a good stream first, so that a left-over value would show.
        probe.GetAudioStreamInfo(-1, audio);
        probe.GetVideoStreamInfo(-1, video);
        // Where the file lacks the kind asked for, the pre-filling call above fails too, but the
        // capture starts only here, so only the call under test is counted.
        TLogCapture log(&probe);

        if (c.Audio) {
            probe.GetAudioStreamInfo(c.Index, audio);
        } else {
            probe.GetVideoStreamInfo(c.Index, video);
        }
        EXPECT_EQ(log.Messages(), (std::vector<TLogged>{{llError, c.Error}})) << c.File;
        EXPECT_EQ(probe.LastError(), c.Error);
        if (c.Audio) {
            EXPECT_EQ(audio, TAudioStreamInfo{}) << c.Error;
        } else {
            EXPECT_EQ(video, TVideoStreamInfo{}) << c.Error;
        }
    }
}

TEST_F(ProbeStreamInfoTest, TypeTestsRejectIndexesOutsideTheFile) {
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(bars_));
    // Unlike the info getters, the type tests take -1 as an index like any other and reject it; 2
    // is one past the bars file's two streams.
    for (const int index : {-1, 2}) {
        TLogCapture log(&probe);
        EXPECT_FALSE(probe.IsAudioStream(index));
        const std::string error = "stream index #" + std::to_string(index) + " is invalid.";
        EXPECT_EQ(log.Messages(), (std::vector<TLogged>{{llError, error}}));
    }
    EXPECT_TRUE(probe.IsVideoStream(0));
    // Valid indexes still report their kind: the bars file has video at 0 and audio at 1.
    EXPECT_TRUE(probe.IsAudioStream(1));
}

TEST_F(ProbeStreamInfoTest, AudioRecordDescribesTheStream) {
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(stereo_));
    TAudioStreamInfo audio;
    probe.GetAudioStreamInfo(-1, audio);
    EXPECT_EQ(audio.CodecName, "aac(AAC (Advanced Audio Coding))");
    EXPECT_EQ(audio.CodecShortName, "aac");
    EXPECT_EQ(audio.Language, "und");  // what MP4 stores for no language
    EXPECT_EQ(audio.Channels, 2);
    EXPECT_EQ(audio.SampleRate, 48000);
    EXPECT_EQ(audio.SampleFormat, AV_SAMPLE_FMT_FLTP);
    EXPECT_GT(audio.BitRate, 0);
    EXPECT_EQ(audio.StartPTS, 0);
    EXPECT_EQ(audio.StartTime, 0);
    EXPECT_EQ(audio.DurationPTS, 96000);  // 2 s at 48 kHz
    // Duration is in microseconds, while DurationPTS is in the stream's own time base.
    EXPECT_EQ(audio.Duration, 2000000);

    // Streams are found by index as well as by "first of its kind".
    ASSERT_TRUE(probe.LoadFile(twoAudio_));
    probe.GetAudioStreamInfo(-1, audio);
    EXPECT_EQ(audio.Language, "eng");
    // Index 2 picks the French stream directly, while -1 gave the first audio stream, the English
    // one.
    probe.GetAudioStreamInfo(2, audio);
    EXPECT_EQ(audio.Language, "fre");

    // WAV has no start time.
    ASSERT_TRUE(probe.LoadFile(tone_));
    probe.GetAudioStreamInfo(0, audio);
    EXPECT_EQ(audio.StartPTS, AV_NOPTS_VALUE);
    // With no start PTS, the start time in microseconds is -1, while the duration is still known.
    EXPECT_EQ(audio.StartTime, -1);
    EXPECT_EQ(audio.Duration, 2000000);
}

TEST_F(ProbeStreamInfoTest, VideoRecordDescribesTheStream) {
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(bars_));
    TVideoStreamInfo video;
    probe.GetVideoStreamInfo(-1, video);
    EXPECT_EQ(video.CodecName, "mpeg4(MPEG-4 part 2)");
    EXPECT_EQ(video.Width, 320);
    EXPECT_EQ(video.Height, 240);
    EXPECT_FLOAT_EQ(video.DisplayAspectRatio, 4.0f / 3);
    EXPECT_EQ(video.PixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(video.FrameRateNum, 25);
    EXPECT_EQ(video.FrameRateDen, 1);
    EXPECT_EQ(video.AverageFrameRateNum, 1250);  // 50 frames over the 1.96 s the stream lasts
    EXPECT_EQ(video.AverageFrameRateDen, 49);
    EXPECT_EQ(video.FrameCount, 50);
    EXPECT_EQ(video.CodecShortName, "mpeg4");
    EXPECT_GT(video.BitRate, 0);
    EXPECT_EQ(video.StartTime, 0);
    EXPECT_EQ(video.DurationPTS, 25088);  // 49 frame durations in 1/12800
    // 49 durations of 512 ticks (12800 / 25) make 25088, and 25088 / 12800 = 1.96 s, which gives
    // 1,960,000 microseconds.
    EXPECT_EQ(video.Duration, 1960000);

    // 720x576 with 16:15 pixels shows as 4:3.
    ASSERT_TRUE(probe.LoadFile(anamorphic_));
    // 720 * 16 / 15 = 768 wide for display, and 768 / 576 = 4 / 3.
    probe.GetVideoStreamInfo(0, video);
    EXPECT_EQ(video.Width, 720);
    EXPECT_EQ(video.Height, 576);
    EXPECT_FLOAT_EQ(video.DisplayAspectRatio, 4.0f / 3);
}

TEST_F(ProbeStreamInfoTest, OddStreamParametersAreHandledWithoutChangingTheStream) {
    const AVFormatInputPtr input = OpenForReading(bars_);
    // The stream is edited in place through the attached context, and each GetVideoStreamInfo call
    // reads the fields as they are at that moment.
    AVStream* video = input->streams[0];
    TAVProbe probe;
    probe.AttachContext(input.get());
    TVideoStreamInfo info;

    // A zero denominator is repaired for the sums (n/0 -> n/n, 0/0 -> 0/1); the stream keeps its own.
    const struct {
        AVRational TimeBase;
        std::int64_t StartTime;
        std::int64_t Duration;
    } timeBases[] = {
        {{1, 0}, 2000000, 3000000},
        {{7, 0}, 2000000, 3000000},
        {{0, 0}, 0, 0},
    };
    // Each case sets a start of 2 ticks and a duration of 3: 1/0 and 7/0 are treated as 1/1 and
    // 7/7, one second a tick, giving 2,000,000 and 3,000,000 microseconds, while 0/0 becomes 0/1
    // and gives 0 for both.
    for (const auto& c : timeBases) {
        video->time_base = c.TimeBase;
        video->start_time = 2;
        video->duration = 3;
        probe.GetVideoStreamInfo(0, info);
        EXPECT_EQ(info.StartTime, c.StartTime) << c.TimeBase.num;
        EXPECT_EQ(info.Duration, c.Duration) << c.TimeBase.num;
        EXPECT_EQ(video->time_base.num, c.TimeBase.num);
        EXPECT_EQ(video->time_base.den, 0);
    }

    // No sample aspect, or no height: no display aspect either.
    video->codecpar->sample_aspect_ratio = {0, 1};
    probe.GetVideoStreamInfo(0, info);
    EXPECT_EQ(info.DisplayAspectRatio, 0.0f);
    video->codecpar->sample_aspect_ratio = {1, 1};
    video->codecpar->height = 0;
    probe.GetVideoStreamInfo(0, info);
    EXPECT_EQ(info.DisplayAspectRatio, 0.0f);

    // A codec the libraries cannot decode is named by its tag.
    video->codecpar->codec_id = AV_CODEC_ID_NONE;
    // MKTAG puts the first character in the lowest byte, so after the text form the tag reads back
    // as 0x7876727A.
    video->codecpar->codec_tag = MKTAG('z', 'r', 'v', 'x');
    probe.GetVideoStreamInfo(0, info);
    EXPECT_EQ(info.CodecName, "zrvx / 0x7876727A");
}

TEST_F(ProbeStreamInfoTest, FileRecordReadsTheTags) {
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(cover_));
    TFileStreamInfo file;
    probe.GetFileStreamInfo(file);
    EXPECT_EQ(file.Title, "Bars");
    EXPECT_EQ(file.Author, "Zarvex");  // no "author" tag: the artist
    EXPECT_EQ(file.Album, "Tests");
    EXPECT_EQ(file.Genre, "Test");
    EXPECT_EQ(file.Comment, "Generated");
    EXPECT_EQ(file.Copyright, "None");
    EXPECT_EQ(file.Year, 2019);  // from "2019-05-06"
    EXPECT_EQ(file.Track, 3);    // from "3/12"
    EXPECT_EQ(file.TimeStamp, 0);
    EXPECT_GT(file.BitRate, 0);
    EXPECT_GT(file.Duration, 2000000);  // whole MP3 frames run past the 2 s

    // An author tag set straight into the context's metadata is preferred to the artist when the
    // record is read again.
    av_dict_set(&probe.FormatContext()->metadata, "author", "Somebody", 0);
    probe.GetFileStreamInfo(file);
    EXPECT_EQ(file.Author, "Somebody");

    // Reloading fills the same record again, and the fields this file has no tags for come back as
    // 0 or empty instead of keeping the MP3's values.
    ASSERT_TRUE(probe.LoadFile(dated_));
    probe.GetFileStreamInfo(file);
    EXPECT_EQ(file.TimeStamp, 1625140800);  // 2021-07-01 12:00:00 UTC
    EXPECT_EQ(file.Year, 0);
    EXPECT_EQ(file.Track, 0);
    EXPECT_EQ(file.Title, "");
    EXPECT_EQ(file.StartTime, 0);
}

}  // namespace
}  // namespace zarvex
