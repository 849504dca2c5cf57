// The argument parser: what good usage sets, and every kind of bad usage refused with its message.
#include <gtest/gtest.h>

#include "cli/cli_options.h"

namespace zarvex::cli {
namespace {

// Good usage covers every option in one parse. "--size=640x480" uses the name=value form. A file
// may appear before "--", and after "--" a name such as "--b.mp4" is taken as a file, not an
// option.
TEST(CliOptionsTest, GoodUsageSetsTheOptions) {
    const TParsedCommandLine parsed = ParseCommandLine({"--profile",
                                                        "iPod Video H.264 (*.mp4)",
                                                        "-o",
                                                        "out",
                                                        "--size=640x480",
                                                        "--video-bitrate",
                                                        "768",
                                                        "--frame-rate",
                                                        "25",
                                                        "--video-encoder",
                                                        "h264",
                                                        "--zoom",
                                                        "pan",
                                                        "--audio-encoder",
                                                        "aac",
                                                        "--audio-bitrate",
                                                        "96.5",
                                                        "--sample-rate",
                                                        "as source",
                                                        "--channels",
                                                        "1",
                                                        "--volume",
                                                        "150%",
                                                        "--trim",
                                                        "1:02.5,10",
                                                        "--crop",
                                                        "8,0,8,0",
                                                        "--jobs",
                                                        "3",
                                                        "--json",
                                                        "--save",
                                                        "--settings",
                                                        "s.ini",
                                                        "--profile-file",
                                                        "p.ini",
                                                        "--keep-source-size",
                                                        "a.mp4",
                                                        "--",
                                                        "--b.mp4"});
    ASSERT_EQ(parsed.Error, "");
    const TCliOptions& o = parsed.Options;
    EXPECT_EQ(o.Action, TCliOptions::Convert);
    EXPECT_EQ(o.Profile, "iPod Video H.264 (*.mp4)");
    EXPECT_EQ(o.OutputFolder, "out");
    EXPECT_EQ(o.Overrides.VideoSize, "640x480");
    EXPECT_EQ(o.Overrides.VideoBitRate, "768");
    EXPECT_EQ(o.Overrides.FrameRate, "25");
    EXPECT_EQ(o.Overrides.VideoEncoder, "h264");
    EXPECT_EQ(o.Overrides.Zoom, "pan");
    EXPECT_EQ(o.Overrides.AudioEncoder, "aac");
    EXPECT_EQ(o.Overrides.AudioBitRate, "96.5");
    EXPECT_EQ(o.Overrides.SampleRate, "as source");
    EXPECT_EQ(o.Overrides.Channel, "1");
    EXPECT_EQ(o.Overrides.Volume, "150%");
    ASSERT_TRUE(o.Trim);
    // 1:02.5 is 62.5 s, which is 62'500'000 µs. The length 10 is 10 s.
    EXPECT_EQ(o.Trim->Start, 62'500'000);
    EXPECT_EQ(o.Trim->Length, 10'000'000);
    // The crop text is read as TOP,LEFT,BOTTOM,RIGHT.
    EXPECT_EQ(o.Crop, (TCropMargins{8, 0, 8, 0}));
    EXPECT_EQ(o.Jobs, 3);
    EXPECT_TRUE(o.Json && o.Save && o.KeepSourceSize);
    EXPECT_EQ(o.SettingsFile, "s.ini");
    EXPECT_EQ(o.ProfileFile, "p.ini");
    EXPECT_EQ(o.Files, (std::vector<std::string>{"a.mp4", "--b.mp4"}));
}

TEST(CliOptionsTest, ActionsThatNeedNoOrSomeFiles) {
    EXPECT_EQ(ParseCommandLine({"--list-profiles"}).Options.Action, TCliOptions::ListProfiles);
    // --help wins even after an unknown option, which would otherwise be refused.
    EXPECT_EQ(ParseCommandLine({"--bogus", "--help"}).Options.Action, TCliOptions::Help);
    // --print-job is accepted once a file is given.
    const TParsedCommandLine printJob = ParseCommandLine({"--print-job", "a.mp4"});
    EXPECT_EQ(printJob.Error, "");
    EXPECT_EQ(printJob.Options.Action, TCliOptions::PrintJob);
}

TEST(CliOptionsTest, AnOddFrameSizeIsCorrectedWithTheEditorsNotice) {
    // Both odd sides are corrected downward, 321 to 320 and 241 to 240. The parse succeeds and
    // carries the editor's notice as a warning.
    const TParsedCommandLine parsed = ParseCommandLine({"--size", "321x241", "a.mp4"});
    EXPECT_EQ(parsed.Error, "");
    EXPECT_EQ(parsed.Options.Overrides.VideoSize, "320x240");
    EXPECT_EQ(parsed.Warnings,
              std::vector<std::string>{"Frame Size must be a multiple of 2.\nThe correct value:320x240"});
}

// What the checks say a valid value is, after their messages.
const std::string kSize =
    " Use WIDTHxHEIGHT with each side from 1 to 8192 pixels (an odd side is made even), or \"as source\".";
// Like kSize above, these texts are appended after each check's own message to form the full
// expected error.
const std::string kVideoRate = " Use a whole number of kbit/s from 1 to 100000, or \"as source\".";
const std::string kSampleRate = " Use a whole number of Hz from 8000 to 192000, or \"as source\".";
const std::string kAudioRate =
    " Use a number of kbit/s from 1 to 1536 (decimals after a full stop), or \"as source\".";

// Each row's error must match exactly. A trailing option with no value is refused, and so is an
// empty "--profile=". The video bitrate must be a whole number, while the audio bitrate accepts
// decimals.
TEST(CliOptionsTest, BadUsageIsRefusedWithItsReason) {
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{}, "no input files"},
        {{"--print-job"}, "no input files"},
        {{"--frobnicate", "a.mp4"}, "unknown option '--frobnicate'"},
        {{"a.mp4", "--profile"}, "option '--profile' needs a value"},
        {{"--profile=", "a.mp4"}, "--profile : an empty value"},
        {{"--size", "320x", "a.mp4"}, "--size 320x: Frame Size is not a valid value!" + kSize},
        {{"--size", "640x480x360", "a.mp4"}, "--size 640x480x360: Frame Size is not a valid value!" + kSize},
        {{"--video-bitrate", "96.5", "a.mp4"},
         "--video-bitrate 96.5: Video BitRate is not a valid value!" + kVideoRate},
        {{"--video-bitrate", "", "a.mp4"},
         "--video-bitrate : Video BitRate is not a valid value!" + kVideoRate},
        {{"--sample-rate", "44.1k", "a.mp4"},
         "--sample-rate 44.1k: Audio SampleRate is not a valid value!" + kSampleRate},
        {{"--audio-bitrate", "fast", "a.mp4"},
         "--audio-bitrate fast: Audio BitRate is not a valid value!" + kAudioRate},
        {{"--save", "--print-job", "a.mp4"}, "--print-job changes nothing: leave out --save"},
        {{"--zoom", "center", "a.mp4"}, "--zoom center: use full, lbox or pan"},
        {{"--trim", "abc", "a.mp4"}, "--trim abc: 'abc' is not a time (seconds or H:MM:SS.mmm)"},
        {{"--trim", "5,0", "a.mp4"}, "--trim 5,0: '0' is not a length above 0"},
        {{"--trim", "1,2,3", "a.mp4"}, "--trim 1,2,3: use START[,LENGTH]"},
        {{"--crop", "1,2,3", "a.mp4"}, "--crop 1,2,3: use TOP,LEFT,BOTTOM,RIGHT"},
        {{"--crop", "1,-2,3,4", "a.mp4"}, "--crop 1,-2,3,4: '-2' is not a margin in pixels"},
        {{"--jobs", "0", "a.mp4"}, "--jobs 0: use a number from 1 to 64"},
        {{"--jobs", "two", "a.mp4"}, "--jobs two: use a number from 1 to 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        // Parser errors carry no "zarvex-cli: " prefix; that prefix is added only in the binary's
        // output.
        EXPECT_EQ(ParseCommandLine(c.Args).Error, c.Error);
    }
}

// A time is seconds, M:SS or H:MM:SS. Minute and second fields must stay below 60. At most six
// decimals are allowed, one per microsecond digit, and a point needs digits after it.
TEST(CliOptionsTest, TimeTexts) {
    const struct {
        const char* Text;
        std::optional<std::int64_t> Micro;
    } cases[] = {
        {"0", 0},
        {"12.5", 12'500'000},
        {"90", 90'000'000},
        {"1:30", 90'000'000},
        {"0:01:02.250", 62'250'000},
        {"1:00:00.000001", 3'600'000'001},
        {"1:60", std::nullopt},
        {"0:60:00", std::nullopt},
        {"1.", std::nullopt},
        {"1.1234567", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"1:2:3:4", std::nullopt},
        // Beyond what microseconds can count, in any unit (the hours overflowed once).
        {"1000000000000000000:00", std::nullopt},
        {"2562047788:00:54", std::nullopt},
        {"2562047788:00:53", 9'223'372'036'853'000'000},
        {"9223372036854", std::nullopt},
    };
    // The overflow rows put the limit between 9'223'372'036'853 and 9'223'372'036'854 whole
    // seconds, whichever form the time is written in.
    for (const auto& c : cases)
        EXPECT_EQ(ParseTimeText(c.Text), c.Micro) << c.Text;
}

}  // namespace
}  // namespace zarvex::cli
