// The multi-line description, line by line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/text_functions.h"
#include "probe/av_probe.h"
#include "probe_test_helpers.h"
#include "test_media.h"

namespace zarvex {
namespace {

using testmedia::TTempFolder;

// The media is generated once for the whole suite and shared by its tests; the folder holding it
// is released in TearDownTestSuite.
class ProbeInfoTextTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The engine libraries are loaded before any file is made or probed.
        LoadEngineLibraries();
        folder_ = std::make_unique<TTempFolder>();
        bars_ = testmedia::MakeBarsAndTone(folder_->Path("bars.mp4"));
        tone_ = testmedia::MakeAudioOnly(folder_->Path("tone.wav"));
        programs_ = testmedia::MakeTwoProgramTs(folder_->Path("programs.ts"));

        testmedia::TMediaSpec dated = testmedia::VideoOnlySpec();
        dated.Metadata = {{"title", "Bars"}, {"creation_time", "2021-07-01T12:00:00.000000Z"}};
        dated_ = testmedia::MakeMedia(dated, folder_->Path("dated.mp4"));

        testmedia::TMediaSpec ntsc = testmedia::VideoOnlySpec();
        ntsc.Format = "mpegts";
        ntsc.Video->FrameRateNum = 30000;
        ntsc.Video->FrameRateDen = 1001;
        // 30000 / 1001 is about 29.97, a rate with a fraction.
        ntsc_ = testmedia::MakeMedia(ntsc, folder_->Path("ntsc.ts"));

        // AAC starts one frame (1024 samples) early; MPEG-TS keeps that when not told to shift it.
        testmedia::TMediaSpec early = testmedia::AudioOnlySpec();
        early.Format = "mpegts";
        early.Audio[0].Codec = "aac";
        early.Audio[0].SampleRate = 48000;
        early.Audio[0].Language = "eng";
        // With shifting disabled the audio keeps its early start: 1024 samples at 48000 Hz is
        // 0.021333 s before zero.
        early.MuxerOptions = {{"avoid_negative_ts", "disabled"}};
        early_ = testmedia::MakeMedia(early, folder_->Path("early.ts"));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Loads the file into a fresh probe and splits its description into lines; a failed load is
    // reported with EXPECT, so lines are still returned and compared.
    static std::vector<std::string> InfoLines(const std::string& file) {
        TAVProbe probe;
        EXPECT_TRUE(probe.LoadFile(file)) << probe.LastError();
        return CrLfLines(probe.GetInfoText());
    }

    // Attaches a context the test opened itself, so a test can change fields or tags in it before
    // the description is built.
    static std::vector<std::string> InfoLines(AVFormatContext* context) {
        TAVProbe probe;
        probe.AttachContext(context);
        return CrLfLines(probe.GetInfoText());
    }

    // Static inline so SetUpTestSuite can fill them once for every test of the fixture.
    static inline std::unique_ptr<TTempFolder> folder_;
    static inline std::string bars_, tone_, programs_, dated_, ntsc_, early_;
};

// Lines against patterns in which "*" stands for text the libraries word (codec details).
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    for (std::size_t i = 0; i < std::max(lines.size(), patterns.size()); ++i) {
        const std::string line = i < lines.size() ? lines[i] : "<none>";
        const std::string pattern = i < patterns.size() ? patterns[i] : "<none>";
        EXPECT_TRUE(WildcardMatch(pattern, line))
            << "line " << i << "\n  is: " << line << "\n  expected: " << pattern;
    }
}

// Built from the file's real size through SizeText, so the expected line follows whatever size the
// generator produced.
std::string SizeLine(const std::string& file) {
    return "File Size: " + SizeText(static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

// Sets TZ for one test and puts the old value back.
class TTimeZone {
public:
    // Keeps any TZ already set, then sets the new zone and calls tzset so the C library's local
    // time follows it.
    explicit TTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the saved TZ, or removes TZ when there was none, and calls tzset again so later
    // tests see the old zone.
    ~TTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before the object was made.
    std::optional<std::string> saved_;
};

TEST_F(ProbeInfoTextTest, DescribesAFileWithItsTagsAndStreams) {
    // New York: the standard offset of 5 hours, not the summer one of 4.
    TTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // The tag's 12:00 UTC minus 5 hours gives the expected Time Stamp of 07:00:00, though 1 July
    // falls inside the zone's summer rule.
    ExpectLines(InfoLines(dated_), {
                                       "File Name: " + dated_,
                                       "Format Name: mov,mp4,m4a,3gp,3g2,mj2",
                                       "Format Long Name: QuickTime / MOV",
                                       SizeLine(dated_),
                                       "Duration: 00:00:01.960",
                                       "StartTime: 0.000000",
                                       "Bit Rate: * kb/s",
                                       "Time Stamp: 2021-07-01 07:00:00",
                                       "Metadata:",
                                       "  major_brand     : isom",
                                       "  minor_version   : 512",
                                       "  compatible_brands: isomiso2mp41",
                                       "  creation_time   : 2021-07-01T12:00:00.000000Z",
                                       "  title           : Bars",
                                       "Stream #0[0x1](und), 1/12800: Video: mpeg4 *, 320x240 *, 12800 tbn, "
                                       "StartTime: 0.000000, Duration: 00:00:01.960",
                                       "  Metadata:",
                                       "    creation_time   : 2021-07-01T12:00:00.000000Z",
                                       "    handler_name    : VideoHandler",
                                       "    vendor_id       : [0][0][0][0]",
                                   });
}

// Each program line names provider@name, followed by the program's metadata and then the streams
// that belong to it.
TEST_F(ProbeInfoTextTest, ProgramsListTheirStreamsUnderTheirServiceName) {
    ExpectLines(
        InfoLines(programs_),
        {
            "File Name: " + programs_,
            "Format Name: mpegts",
            "Format Long Name: MPEG-TS (MPEG-2 Transport Stream)",
            SizeLine(programs_),
            "Duration: 00:00:02.*",
            "StartTime: 0.*",
            "Bit Rate: * kb/s",
            "Program 1 Zarvex@Bars",
            "  Metadata:",
            "    service_name    : Bars",
            "    service_provider: Zarvex",
            "Stream #0[0x100], 1/90000: Video: mpeg2video *, 25 fps, 25 tbr, 90k tbn, StartTime: 0.*, "
            "Duration: 00:00:02.000",
            "Stream #1[0x101], 1/90000: Audio: mp2 *, StartTime: 0.*, Duration: 00:00:02.*",
            "Program 2 Zarvex@Tone",
            "  Metadata:",
            "    service_name    : Tone",
            "    service_provider: Zarvex",
            "Stream #2[0x102], 1/90000: Audio: mp2 *, StartTime: 0.*, Duration: 00:00:02.*",
        });
}

// Program 7 is added by hand to the WAV file's context with different tag sets: provider_name and
// name win over service_provider and service_name, and with no tags both parts read N/A.
TEST_F(ProbeInfoTextTest, ProgramNamesPreferTheOlderKeysAndFallBackToNA) {
    const struct {
        testmedia::TTags Tags;
        const char* Title;
    } cases[] = {
        {{{"service_provider", "S"}, {"service_name", "T"}, {"provider_name", "P"}, {"name", "N"}},
         "Program 7 P@N"},
        {{{"service_provider", "S"}, {"service_name", "T"}}, "Program 7 S@T"},
        {{}, "Program 7 N/A@N/A"},
    };
    for (const auto& c : cases) {
        // Reopened for each case, so programs and tags from an earlier case do not carry over.
        const AVFormatInputPtr input = testmedia::OpenAnalysed(tone_);
        AVProgram* program = av_new_program(input.get(), 7);
        for (const auto& [key, value] : c.Tags)
            av_dict_set(&program->metadata, key.c_str(), value.c_str(), 0);
        av_program_add_stream_index(input.get(), 7, 0);
        // The WAV file gives six header lines and no StartTime line, so the program line is at
        // index 6.
        const auto lines = InfoLines(input.get());
        // Checked before indexing, so a short description fails here instead of reading past the
        // end.
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[6], c.Title);
    }
}

TEST_F(ProbeInfoTextTest, RatesShowDecimalsOnlyWhenTheyHaveAFraction) {
    // A 25 fps stream is shown as "25 fps" elsewhere; this one shows two decimals. The program
    // names are the ones the FFmpeg MPEG-TS muxer writes when none are given.
    ExpectLines(InfoLines(ntsc_),
                {
                    "File Name: " + ntsc_,
                    "Format Name: mpegts",
                    "Format Long Name: MPEG-TS (MPEG-2 Transport Stream)",
                    SizeLine(ntsc_),
                    "Duration: *",
                    "StartTime: *",
                    "Bit Rate: * kb/s",
                    "Program 1 FFmpeg@Service01",
                    "  Metadata:",
                    "    service_name    : Service01",
                    "    service_provider: FFmpeg",
                    "Stream #0[0x100], 1/90000: Video: mpeg2video *, 29.97 fps, 29.97 tbr, 90k tbn, "
                    "StartTime: *, Duration: *",
                });
}

TEST_F(ProbeInfoTextTest, NegativeStartTimeHasOneSignAndOnlyLanguageMeansNoMetadata) {
    const auto lines = InfoLines(early_);
    ASSERT_FALSE(lines.empty());
    // The file starts before zero: no file-level "StartTime:" line.
    for (const auto& line : lines)
        EXPECT_FALSE(line.starts_with("StartTime:")) << line;
    // The stream line carries -0.021333 with a single minus sign, from the early start set up in
    // SetUpTestSuite.
    EXPECT_TRUE(WildcardMatch(
        "Stream #0[0x100](eng), 1/90000: Audio: aac *, StartTime: -0.021333, Duration: *", lines.back()))
        << lines.back();
}

TEST_F(ProbeInfoTextTest, UnknownValuesShowAsNA) {
    const AVFormatInputPtr input = testmedia::OpenAnalysed(tone_);
    // An unknown duration and a zero bit rate are written straight into the attached context, and
    // each becomes N/A in the text.
    input->duration = AV_NOPTS_VALUE;
    input->bit_rate = 0;
    input->streams[0]->duration = AV_NOPTS_VALUE;
    ExpectLines(InfoLines(input.get()), {
                                            "File Name: " + tone_,
                                            "Format Name: wav",
                                            "Format Long Name: WAV / WAVE (Waveform Audio)",
                                            SizeLine(tone_),
                                            "Duration: N/A",
                                            "Bit Rate: N/A",
                                            // No start time: no "StartTime:" anywhere.
                                            "Stream #0, 1/44100: Audio: pcm_s16le *, Duration: N/A",
                                        });
}

TEST_F(ProbeInfoTextTest, MetadataBlockNamesId3FramesAndLeavesOutTheLanguage) {
    const AVFormatInputPtr input = testmedia::OpenAnalysed(tone_);
    // TALB and TPE1 come out as album and artist, the language tag is dropped, and the rest keep
    // the order they were set in.
    for (const auto& [key, value] : testmedia::TTags{
             {"TALB", "Tests"}, {"language", "eng"}, {"TPE1", "Zarvex"}, {"a_rather_long_key", "x"}})
        av_dict_set(&input->metadata, key.c_str(), value.c_str(), 0);
    const auto lines = InfoLines(input.get());
    ASSERT_GE(lines.size(), 11u);
    ExpectLines({lines.begin() + 6, lines.begin() + 11}, {
                                                             "Metadata:",
                                                             "  album           : Tests",
                                                             "  artist          : Zarvex",
                                                             "  a_rather_long_key: x",
                                                             "Stream #0, *",
                                                         });
}

TEST_F(ProbeInfoTextTest, StreamAspectDifferentFromTheCodecsIsShownWithItsDisplayAspect) {
    const AVFormatInputPtr input = testmedia::OpenAnalysed(bars_);
    input->streams[0]->sample_aspect_ratio = {16, 15};  // the codec says 1:1
    const auto lines = InfoLines(input.get());
    const auto video =
        std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("Stream #0"); });
    ASSERT_NE(video, lines.end());
    // 320x240 with 16:15 pixels: 5120:3600 = 64:45.
    EXPECT_TRUE(
        WildcardMatch("Stream #0*Video: mpeg4 *, PAR 16:15 DAR 64:45, * fps, 25 tbr, 12800 tbn, *", *video))
        << *video;
}

}  // namespace
}  // namespace zarvex
