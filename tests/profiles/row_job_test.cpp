// The per-row sequence on generated media: probe, output name, zoom from the settings, job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "engine/component/viroza_vor.h"
#include "job_test_support.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "profiles/job_submission.h"
#include "test_media.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

constexpr int kIpodH264 = 1;
constexpr int kPalDvd = 2201;
constexpr int kMp3Audio = 2700;
constexpr const char* kMp4Demuxer = "mov,mp4,m4a,3gp,3g2,mj2";

class RowJobTest : public ::testing::Test {
protected:
    // The libraries load once per suite. The clip is 640x360, a 16:9 picture, so the 4:3 device
    // profile must letterbox it.
    static void SetUpTestSuite() {
        LoadEngineLibraries();
        media_ = std::make_unique<testmedia::TTempFolder>();
        testmedia::TMediaDescription wide = testmedia::BarsAndToneDescription();
        wide.Seconds = 1.0;
        wide.Video->Width = 640;
        wide.Video->Height = 360;
        testmedia::MakeMedia(wide, media_->Path("bars.mp4"));
        testmedia::MakeAudioOnly(media_->Path("tone.wav"));
    }
    static void TearDownTestSuite() { media_.reset(); }

    // Each test sends outputs to its own out folder, and Build derives the output names from it.
    void SetUp() override { settings_.WriteString(settings::Section, settings::OutputDir, out_); }

    static std::string Media(const std::string& name) { return media_->Path(name); }

    TlvFilesRecord Row(const std::string& source) {
        TlvFilesRecord row;
        row.SourceFile = source;
        row.ZoomMode = "full";  // the crop dialog's choice, replaced by the profile's
        return row;
    }

    static inline std::unique_ptr<testmedia::TTempFolder> media_;
    testmedia::TTempFolder folder_;
    std::string out_ = folder_.Path("out");
    TIniFile settings_{folder_.Path("settings.ini")};
    const TProfileFile profiles_{ZARVEX_PROFILE_FILE};
    TScriptedMessageBox messages_;
    // Declared after settings_, profiles_ and messages_, so the members it refers to are
    // constructed first; one TJobRun stands for one Start, which governs output name numbering.
    TJobRun run_{settings_, profiles_, messages_};
};

TEST_F(RowJobTest, Mp4DeviceProfileOnAFreshInstallation) {
    TlvFilesRecord row = Row(Media("bars.mp4"));
    const TRowJob built = run_.Build(row, kIpodH264);
    ASSERT_TRUE(built.Job) << built.Error;

    // FreshInput and FreshOutput give the untouched defaults, so every field set below is one the
    // job must change.
    TInputOptions input = FreshInput();
    input.FileName = Media("bars.mp4");
    input.FileFormat = kMp4Demuxer;
    input.StartTime = 0;
    TOutputOptions output = FreshOutput();
    output.FileName = out_ + "/bars_(new).mp4";
    output.NewFile = true;
    output.FileFormat = "ipod";
    output.VideoCodec = "libx264";
    output.VideoPreset = "libx264-ipod";
    output.VideoBitrate = 768000;
    output.FrameRate = "29.97";
    // Scaling the 640x360 source to width 320 keeps 16:9: 360*320/640 = 180, so the frame is
    // 320x180, padded to the profile's 320x240 with (240-180)/2 = 30 rows above.
    output.FrameSize = "320x180";
    output.AspectRatio = "320:180";
    output.VideoFilters = "pad=320:240:0:30";
    output.AudioCodec = "libfaac";
    output.AudioBitrate = 128000;
    output.AudioSampleRate = 44100;
    output.AudioChannels = 2;
    EXPECT_EQ(built.Job->OutputFile, output.FileName);
    ExpectSameInput(built.Job->Input, input);
    ExpectSameOutput(built.Job->Output, output);
    // Build rewrites the row's zoom with the profile's choice, so lbox replaces the row's full.
    EXPECT_EQ(row.ZoomMode, "lbox");
    EXPECT_TRUE(messages_.Boxes().empty());
}

TEST_F(RowJobTest, DvdProfileWithTheUsersChoicesTrimAndCrop) {
    const std::string section = ProfileSection(kPalDvd);
    // Stored choices for the DVD section override the profile's entries: zoom full beats the row's
    // pan, and the stored volume 512 reaches AudioVolume.
    settings_.WriteString(section, "parazoom", "full");
    settings_.WriteString(section, "paraVideoSize", "720x576");
    settings_.WriteString(section, "paraAudioEncoder", "mp2");
    settings_.WriteString(section, "paraVolume", "512");
    TlvFilesRecord row = Row(Media("bars.mp4"));
    row.ZoomMode = "pan";
    row.TrimStart = 250000;
    row.TrimEnd = 500000;
    row.CropTop = 8;
    row.CropBottom = 8;
    const TRowJob built = run_.Build(row, kPalDvd);
    ASSERT_TRUE(built.Job) << built.Error;

    TInputOptions input = FreshInput();
    input.FileName = Media("bars.mp4");
    input.FileFormat = kMp4Demuxer;
    // The trim start becomes the input's StartTime; below, RecordingTime takes TrimEnd's value,
    // 500000, not the 250000 between the two.
    input.StartTime = 250000;
    TOutputOptions output = FreshOutput();
    output.FileName = out_ + "/bars_(new).mpg";
    output.NewFile = true;
    // Target Dvd with the Pal norm. VideoFilters stays at its default, because the stored 720x576
    // frame with zoom full needs no padding.
    output.Target = TTarget::Dvd;
    output.TargetNorm = TTargetNorm::Pal;
    output.VideoCodec = "mpeg2video";
    output.VideoBitrate = 6000000;
    output.FrameRate = "25";
    output.FrameSize = "720x576";
    output.AspectRatio = "720:576";
    output.CropTop = 8;
    output.CropBottom = 8;
    output.CropLeft = 0;
    output.CropRight = 0;
    output.AudioCodec = "mp2";
    output.AudioBitrate = 192000;
    output.AudioSampleRate = 48000;
    output.AudioChannels = 2;
    output.AudioVolume = 512;
    output.RecordingTime = 500000;
    ExpectSameInput(built.Job->Input, input);
    ExpectSameOutput(built.Job->Output, output);
    EXPECT_EQ(row.ZoomMode, "full");
}

TEST_F(RowJobTest, AudioProfileFromAudioAndVideoSources) {
    const struct {
        const char* Source;
        const char* Demuxer;
        const char* Output;
    } cases[] = {{"tone.wav", "wav", "/tone_(new).mp3"}, {"bars.mp4", kMp4Demuxer, "/bars_(new).mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        TlvFilesRecord row = Row(Media(c.Source));
        const TRowJob built = run_.Build(row, kMp3Audio);
        ASSERT_TRUE(built.Job) << built.Error;

        TInputOptions input = FreshInput();
        input.FileName = Media(c.Source);
        input.FileFormat = c.Demuxer;
        input.StartTime = 0;
        // With an audio profile, both sources get vn=1 and disabled video and subtitles, whether
        // or not the source has video.
        input.ExtOptions = "vn=1";
        TOutputOptions output = FreshOutput();
        output.FileName = out_ + c.Output;
        output.NewFile = true;
        output.AudioCodec = "libmp3lame";
        output.AudioBitrate = 128000;
        output.AudioSampleRate = 44100;
        output.AudioChannels = 2;
        output.DisableVideo = true;
        output.DisableSubtitle = true;
        ExpectSameInput(built.Job->Input, input);
        ExpectSameOutput(built.Job->Output, output);
    }
}

TEST_F(RowJobTest, SourceThatCannotBeOpenedIsSkippedWithItsReason) {
    // A text file with a media extension and a missing file both fail to open, and the error names
    // the source path.
    const std::string notMedia = testmedia::MakeTextFile(folder_.Path("bars.avi"));
    for (const std::string& source : {notMedia, folder_.Path("gone.mp4")}) {
        TlvFilesRecord row = Row(source);
        const TRowJob built = run_.Build(row, kIpodH264);
        EXPECT_FALSE(built.Job) << source;
        EXPECT_NE(built.Error.find(source), std::string::npos) << built.Error;
        EXPECT_EQ(row.ZoomMode, "full") << "a skipped row is left as it was";
    }
    // The skipped rows took no output name.
    TlvFilesRecord row = Row(Media("bars.mp4"));
    // The first free name is still bars_(new).mp4, so the rejected rows reserved no name.
    EXPECT_EQ(run_.Build(row, kIpodH264).Job->OutputFile, out_ + "/bars_(new).mp4");
}

TEST_F(RowJobTest, RowsOfOneRunGetDistinctOutputNames) {
    fs::create_directories(folder_.Path("b"));
    fs::copy_file(Media("bars.mp4"), folder_.Path("b/bars.mp4"));
    TlvFilesRecord first = Row(Media("bars.mp4"));
    TlvFilesRecord second = Row(folder_.Path("b/bars.mp4"));
    EXPECT_EQ(run_.Build(first, kIpodH264).Job->OutputFile, out_ + "/bars_(new).mp4");
    // Two sources with the same base name in one run: the second gets the _1 suffix though no file
    // exists yet, so the run remembers the names it handed out.
    EXPECT_EQ(run_.Build(second, kIpodH264).Job->OutputFile, out_ + "/bars_(new_1).mp4");

    // The next Start, after the first run wrote its file, checks the disk.
    std::ofstream(out_ + "/bars_(new).mp4") << "converted";
    // A new TJobRun starts with no names handed out, so only the file on disk moves it to _1.
    TJobRun next(settings_, profiles_, messages_);
    EXPECT_EQ(next.Build(first, kIpodH264).Job->OutputFile, out_ + "/bars_(new_1).mp4");
}

// Another program took the name between building the job and handing it to the engine: the job
// moves on to the next free name and the other program's file is left alone.
TEST_F(RowJobTest, AJobWhoseNameWasTakenMeanwhileMovesToTheNextFreeName) {
    TlvFilesRecord row = Row(Media("bars.mp4"));
    TRowJob built = run_.Build(row, kIpodH264);
    ASSERT_TRUE(built.Job) << built.Error;
    ASSERT_EQ(built.Job->OutputFile, out_ + "/bars_(new).mp4");
    std::ofstream(built.Job->OutputFile) << "another program's file";

    TVIrozaVOR engine;
    // SubmitJob updates both OutputFile and Output.FileName in the job it is given.
    const TSubmission submitted = SubmitJob(engine, *built.Job);
    ASSERT_GE(submitted.TaskIndex, 0) << submitted.Error;
    EXPECT_EQ(built.Job->OutputFile, out_ + "/bars_(new_1).mp4");
    EXPECT_EQ(built.Job->Output.FileName, built.Job->OutputFile);
    EXPECT_EQ(fs::file_size(out_ + "/bars_(new).mp4"), std::string("another program's file").size());
    // The submitted task is never started; clearing it means nothing is written to the new name.
    engine.ClearTasks();
}

}  // namespace
}  // namespace zarvex
