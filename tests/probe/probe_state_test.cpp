// Loading, attaching and closing: what the probe holds after each, and what it reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/services/ffmpeg_exception.h"
#include "engine/services/ffmpeg_loader.h"
#include "probe/av_probe.h"
#include "probe_test_helpers.h"
#include "test_media.h"

namespace zarvex {
namespace {

using testmedia::TTempFolder;

// Besides two valid files, the fixture makes a text file named as AVI and a truncated MP4 for the
// failing loads.
class ProbeStateTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadEngineLibraries();
        folder_ = std::make_unique<TTempFolder>();
        bars_ = testmedia::MakeBarsAndTone(folder_->Path("bars.mp4"));
        tone_ = testmedia::MakeAudioOnly(folder_->Path("tone.wav"));
        text_ = testmedia::MakeTextFile(folder_->Path("not_video.avi"));
        cut_ = testmedia::MakeTruncated(folder_->Path("cut.mp4"));
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static inline std::unique_ptr<TTempFolder> folder_;
    static inline std::string bars_, tone_, text_, cut_;
};

// The text of the exception a call throws, or "" when it throws none.
std::string ThrownText(const std::function<void()>& call) {
    // Only FFmpegException is caught; any other exception passes through to the test.
    try {
        call();
    } catch (const FFmpegException& error) {
        return error.what();
    }
    return {};
}

TEST_F(ProbeStateTest, EveryQueryOfAnEmptyProbeSaysFileNotLoaded) {
    TAVProbe probe;
    // An empty probe returns the default summary, whose stream count is -1.
    EXPECT_EQ(probe.Summary(), TProbeSummary{});
    EXPECT_EQ(probe.Summary().StreamCount, -1);
    EXPECT_EQ(probe.FormatContext(), nullptr);
    EXPECT_EQ(probe.FileName(), "");
    EXPECT_EQ(probe.FormatName(), "");

    // Records come back reset even when the caller handed in filled ones.
    TFileStreamInfo file;
    file.Title = "old";
    file.Duration = 5;
    TAudioStreamInfo audio;
    audio.SampleRate = 44100;
    TVideoStreamInfo video;
    video.Width = 320;
    // Each query runs with a fresh log capture and must log exactly one warning and set LastError
    // to the same text; the records passed in by reference are checked after the loop.
    const struct {
        const char* Query;
        std::function<void()> Call;
    } queries[] = {
        {"GetFileStreamInfo", [&] { probe.GetFileStreamInfo(file); }},
        {"GetAudioStreamInfo", [&] { probe.GetAudioStreamInfo(-1, audio); }},
        {"GetVideoStreamInfo", [&] { probe.GetVideoStreamInfo(0, video); }},
        {"IsAudioStream", [&] { EXPECT_FALSE(probe.IsAudioStream(0)); }},
        {"IsVideoStream", [&] { EXPECT_FALSE(probe.IsVideoStream(0)); }},
        {"GetInfoText", [&] { EXPECT_EQ(probe.GetInfoText(), ""); }},
    };
    for (const auto& query : queries) {
        TLogCapture log(&probe);
        query.Call();
        EXPECT_EQ(log.Messages(), (std::vector<TLogged>{{llWarning, "file not loaded."}})) << query.Query;
        EXPECT_EQ(probe.LastError(), "file not loaded.") << query.Query;
    }
    EXPECT_EQ(file, TFileStreamInfo{});
    EXPECT_EQ(audio, TAudioStreamInfo{});
    EXPECT_EQ(video, TVideoStreamInfo{});
}

TEST_F(ProbeStateTest, MissingLibrariesAreNamedInLoadingOrder) {
    // Loads the engine's libraries again whatever the outcome, for the tests that follow.
    struct TReload {
        ~TReload() { LoadEngineLibraries(); }
    } reload;
    // The probe needs four libraries and names the first missing one in the order codec, format,
    // util, swscale; unloading only libraries it does not use throws nothing.
    const struct {
        TLibrarySet Unloaded;
        const char* Text;
    } cases[] = {
        {LibrarySet({liAVCodec, liAVFormat, liAVUtil, liSWScale}), "LibAVCodec not loaded."},
        {LibrarySet({liAVFormat, liAVUtil, liSWScale}), "LibAVFormat not loaded."},
        {LibrarySet({liAVUtil, liSWScale}), "LibAVUtil not loaded."},
        {LibrarySet({liSWScale}), "LibSwScale not loaded."},
        {LibrarySet({liAVFilter, liSWResample}), ""},  // not needed by the probe
    };
    // Opened once while every library is loaded, so AttachContext can be tried with each set
    // unloaded.
    const AVFormatInputPtr input = testmedia::OpenAnalysed(bars_);
    for (const auto& c : cases) {
        // Reloads everything first, so only the case's own set is missing.
        LoadEngineLibraries();
        TFFmpegLoader::Instance().Unload(c.Unloaded);
        TAVProbe probe;
        EXPECT_EQ(ThrownText([&] { probe.LoadFile(bars_); }), c.Text);
        EXPECT_EQ(ThrownText([&] { probe.AttachContext(input.get()); }), c.Text);
    }
}

TEST_F(ProbeStateTest, FailedLoadEmptiesTheProbeAndSaysWhy) {
    const std::string missing = folder_->Path("missing.mp4");
    // Errors from opening the file are logged and stored; an unknown forced format and a failed
    // stream analysis are only stored in LastError.
    const struct {
        std::string File;
        std::string ForcedFormat;
        std::string Error;
        bool Logged;
    } cases[] = {
        {missing, "", missing + ": No such file or directory", true},
        {text_, "", text_ + ": Invalid data found when processing input", true},
        {cut_, "", cut_ + ": Invalid data found when processing input", true},
        {bars_, "nosuchformat", "Unknown input format: nosuchformat", false},
        // The raw H.264 reader takes any bytes; the analysis then finds no picture in them.
        {text_, "h264", text_ + ": could not find codec parameters", false},
    };
    for (const auto& c : cases) {
        TAVProbe probe;
        // Each probe first holds a loaded WAV with a forced format, so the checks show that the
        // failed load cleared that state, the forced format included.
        ASSERT_TRUE(probe.LoadFile(tone_, "wav"));
        TLogCapture log(&probe);

        EXPECT_FALSE(probe.LoadFile(c.File, c.ForcedFormat)) << c.Error;
        EXPECT_EQ(probe.LastError(), c.Error);
        const std::vector<TLogged> logged =
            c.Logged ? std::vector<TLogged>{{llError, c.Error}} : std::vector<TLogged>{};
        EXPECT_EQ(log.Messages(), logged) << c.Error;
        EXPECT_EQ(probe.FormatContext(), nullptr) << c.Error;
        EXPECT_EQ(probe.Summary(), TProbeSummary{}) << c.Error;
        EXPECT_EQ(probe.ForcedFormat(), "") << c.Error;
    }
}

TEST_F(ProbeStateTest, ForcedFormatIsUsedAndKeptUntilClosed) {
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(tone_));
    EXPECT_EQ(probe.FormatName(), "wav");
    EXPECT_EQ(probe.ForcedFormat(), "");

    // Read as raw samples, the WAV header is just sound.
    ASSERT_TRUE(probe.LoadFile(tone_, "s16le")) << probe.LastError();
    // Forced to s16le, the whole file is read as one raw audio stream.
    EXPECT_EQ(probe.FormatName(), "s16le");
    EXPECT_EQ(probe.ForcedFormat(), "s16le");
    EXPECT_EQ(probe.AudioStreamCount(), 1);

    // Closing drops the forced format along with the file.
    probe.CloseFile();
    EXPECT_EQ(probe.ForcedFormat(), "");
}

TEST_F(ProbeStateTest, NameWithColonOpensAsAFileNotAProtocol) {
    // A name like this could be read as a protocol prefix followed by a path; the test expects it
    // to be opened as a relative file.
    const std::string name = "clip:1.mp4";
    std::filesystem::copy_file(bars_, folder_->Path(name));
    const auto saved = std::filesystem::current_path();
    // Changed so the bare name resolves in the folder, and put back before any ASSERT can return
    // from the test with the directory changed.
    std::filesystem::current_path(folder_->Path());
    TAVProbe probe;
    const bool loaded = probe.LoadFile(name);
    std::filesystem::current_path(saved);

    ASSERT_TRUE(loaded) << probe.LastError();
    EXPECT_EQ(probe.FileName(), name);
    EXPECT_EQ(probe.StreamCount(), 2);
}

TEST_F(ProbeStateTest, AttachedContextIsNeverClosedByTheProbe) {
    const AVFormatInputPtr input = testmedia::OpenAnalysed(bars_);
    // One descriptor is open on the file, the one this test's context holds.
    ASSERT_EQ(OpenDescriptors(bars_), 1);
    {
        TAVProbe probe;
        probe.AttachContext(input.get());
        EXPECT_FALSE(probe.OwnsContext());
        EXPECT_EQ(probe.FormatContext(), input.get());
        EXPECT_EQ(probe.StreamCount(), 2);
        EXPECT_EQ(probe.FileName(), bars_);

        probe.CloseFile();
        EXPECT_EQ(probe.FormatContext(), nullptr);
        EXPECT_EQ(probe.Summary(), TProbeSummary{});
        probe.AttachContext(input.get());
    }  // destroyed while attached
    // The count is unchanged and the context still reads packets, so neither CloseFile nor the
    // destructor closed it.
    EXPECT_EQ(OpenDescriptors(bars_), 1);
    const AVPacketPtr packet(av_packet_alloc());
    EXPECT_GE(av_read_frame(input.get(), packet.get()), 0);
}

TEST_F(ProbeStateTest, OwnedContextIsClosedByCloseFileAndByAttaching) {
    const AVFormatInputPtr other = testmedia::OpenAnalysed(tone_);
    TAVProbe probe;
    ASSERT_TRUE(probe.LoadFile(bars_));
    EXPECT_TRUE(probe.OwnsContext());
    EXPECT_EQ(OpenDescriptors(bars_), 1);
    probe.CloseFile();
    EXPECT_EQ(OpenDescriptors(bars_), 0);

    ASSERT_TRUE(probe.LoadFile(bars_));
    // Attaching another context closes the owned one first, so the descriptor count falls to 0 and
    // the probe now describes the WAV.
    probe.AttachContext(other.get());
    EXPECT_EQ(OpenDescriptors(bars_), 0);
    EXPECT_FALSE(probe.OwnsContext());
    EXPECT_EQ(probe.FormatName(), "wav");
}

}  // namespace
}  // namespace zarvex
