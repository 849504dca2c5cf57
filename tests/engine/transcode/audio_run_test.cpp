// The audio and subtitle paths inside whole runs: the volume reaches the samples once, "async" 1
// pads a late start with silence where "async" 0 keeps the late start, and subtitles keep their
// times.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "output_probe.h"
#include "run_test_support.h"

namespace zarvex::test {
namespace {

using TOptions = std::vector<std::pair<std::string, std::string>>;

// 1.5 s of bars and a 44.1 kHz mono PCM tone that starts 0.5 s after the picture. Matroska keeps
// the late start as it is.
const std::string& LateSound() {
    static const testmedia::TTempFolder folder;
    static const std::string path = [] {
        testmedia::TMediaDescription media = testmedia::BarsAndToneDescription();
        media.Seconds = 1.5;
        media.Audio[0].Codec = "pcm_s16le";
        media.Audio[0].StartSeconds = 0.5;
        return testmedia::MakeMedia(media, folder.Path("late.mkv"));
    }();
    return path;
}

class AudioRunTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Media(); }

    // Converts with the options and returns the output's stored samples.
    TStoredAudio Convert(const std::string& input, const TOptions& options, const std::string& name) {
        TCustomFFmpeg task;
        TLogCapture log(&task);
        Prepare(task, {input, options, out_.Path(name)});
        EXPECT_EQ(RunTask(task), "");
        EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
        return ReadPcm16(out_.Path(name));
    }

    testmedia::TTempFolder out_;
};

struct TVolumeCase {
    int Volume;
    const char* Name;
};

class VolumeRunTest : public AudioRunTest, public testing::WithParamInterface<TVolumeCase> {};

// Each sample s becomes (s * vol + 128) >> 8, clamped: 256 leaves the file's samples as they were,
// 512 doubles them, 1024 drives the tone's peaks (half scale) into the clamp.
TEST_P(VolumeRunTest, ScalesEverySampleOnce) {
    const int volume = GetParam().Volume;
    const TStoredAudio source = ReadPcm16(Media().Tone);
    const TStoredAudio output =
        Convert(Media().Tone, {{"acodec", "pcm_s16le"}, {"vol", std::to_string(volume)}}, "out.wav");
    ASSERT_EQ(output.Samples.size(), source.Samples.size());
    int clamped = 0;
    for (std::size_t i = 0; i < source.Samples.size(); ++i) {
        const std::int64_t scaled = (std::int64_t{source.Samples[i]} * volume + 128) >> 8;
        const auto expected =
            static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled, INT16_MIN, INT16_MAX));
        clamped += expected != scaled;
        ASSERT_EQ(output.Samples[i], expected) << "sample " << i;
    }
    EXPECT_EQ(clamped > 0, volume == 1024);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeRunTest,
                         testing::Values(TVolumeCase{256, "Unchanged"}, TVolumeCase{512, "Doubled"},
                                         TVolumeCase{1024, "Clamped"}),
                         [](const testing::TestParamInfo<TVolumeCase>& info) { return info.param.Name; });

int LeadingZeros(const std::vector<std::int16_t>& samples) {
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    return static_cast<int>(first - samples.begin());
}

// "async" 0 follows the input's clock: the sound starts 0.5 s late in the output too. "async" 1
// meets the clock at the stream's start, however small the drift against "adrift_threshold": 0.5 s
// of silence (22050 samples) comes first and the tone follows without a gap. The tone itself
// begins with one zero sample (sine at phase 0).
TEST_F(AudioRunTest, LateSoundStartsLateOrAfterSilence) {
    const struct {
        TOptions Sync;
        double FirstSeconds;
        int Silence;
    } cases[] = {
        {{{"async", "0"}}, 0.5, 0},
        {{{"async", "1"}}, 0.0, 22050},
        {{{"async", "1"}, {"adrift_threshold", "1"}}, 0.0, 22050},
    };
    int run = 0;
    for (const auto& c : cases) {
        TOptions options{{"vcodec", "mpeg4"}, {"acodec", "pcm_s16le"}};
        options.insert(options.end(), c.Sync.begin(), c.Sync.end());
        const std::string name = testing::PrintToString(c.Sync);
        const TStoredAudio output = Convert(LateSound(), options, "late" + std::to_string(++run) + ".mkv");
        EXPECT_NEAR(output.FirstSeconds, c.FirstSeconds, 0.001) << name;
        EXPECT_NEAR(LeadingZeros(output.Samples), c.Silence + 1, 1) << name;
        // Nothing of the tone is lost or doubled.
        EXPECT_EQ(static_cast<int>(output.Samples.size()) - c.Silence, 44100) << name;
    }
}

// Subtitles decoded and encoded again (a subtitle codec was named) keep their display times, also
// through an encoder that needs the source's styles.
TEST_F(AudioRunTest, SubtitlesKeepTheirTimes) {
    const std::string input = testmedia::MakeSubtitleOnly(out_.Path("in.srt"));
    for (const auto& [codec, name] : {std::pair{"subrip", "out.srt"}, std::pair{"ass", "out.mkv"}}) {
        TCustomFFmpeg task;
        TLogCapture log(&task);
        Prepare(task, {input, {{"scodec", codec}}, out_.Path(name)});
        ASSERT_EQ(RunTask(task), "") << codec;
        EXPECT_TRUE(log.Problems().empty()) << testing::PrintToString(log.Problems());
        EXPECT_EQ(ReadSubtitleTimes(out_.Path(name)),
                  (std::vector<std::pair<double, double>>{{0.5, 1.0}, {2.0, 1.25}}))
            << codec;
    }
}

}  // namespace
}  // namespace zarvex::test
