// Every shipped profile, as a fresh installation preselects it, converts a short generated clip,
// and the output holds what the profile promises: its container, its codecs, its frame size and
// its sample rate. One case per profile code, so ctest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "engine/component/viroza_vor.h"
#include "engine/services/ascii_text.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "profiles/job_submission.h"
#include "profiles/option_tables.h"
#include "profiles/profile_file.h"
#include "test_media.h"

namespace zarvex {
namespace {

// The clips: mono 44.1 kHz sound, so that channel and rate changes show in the output.
constexpr int kSourceWidth = 320, kSourceHeight = 240;
constexpr int kSourceSampleRate = 44100, kSourceChannels = 1;

// The demuxer that reads back each extension the profiles write.
struct TContainer {
    // The extension as written in the profile file's FileExt, without a dot.
    std::string_view Ext;
    // The demuxer name the probe reports, a comma-separated family name for the MOV-based
    // containers.
    std::string_view Demuxer;
};
constexpr TContainer kContainers[] = {
    {"mp4", "mov,mp4,m4a,3gp,3g2,mj2"},
    {"m4a", "mov,mp4,m4a,3gp,3g2,mj2"},
    {"mov", "mov,mp4,m4a,3gp,3g2,mj2"},
    {"3gp", "mov,mp4,m4a,3gp,3g2,mj2"},
    {"avi", "avi"},
    {"wmv", "asf"},
    {"wma", "asf"},
    {"flv", "flv"},
    {"swf", "swf"},
    {"mpg", "mpeg"},
    {"ts", "mpegts"},
    {"mkv", "matroska,webm"},
    {"dv", "dv"},
    {"mp3", "mp3"},
    {"aac", "aac"},
    {"wav", "wav"},
    {"ogg", "ogg"},
    {"ac3", "ac3"},
};

// The codec a stream holds for each encoder entry of the profile file. "xvid" writes MPEG-4 Part 2;
// "flv" names no encoder, so the FLV and SWF containers' own Sorenson codec is expected.
struct TCodec {
    std::string_view Entry;  // lower case
    std::string_view Codec;
};
// Looked up only after lower-casing, so the profile file may write an entry in any case.
constexpr TCodec kCodecs[] = {
    {"mpeg-4", "mpeg4"},
    {"xvid", "mpeg4"},
    {"h264", "h264"},
    {"h263", "h263"},
    {"flv", "flv1"},
    {"wmv1", "wmv1"},
    {"wmv2", "wmv2"},
    {"mjpeg", "mjpeg"},
    {"mpeg1video", "mpeg1video"},
    {"mpeg2video", "mpeg2video"},
    {"dvvideo", "dvvideo"},
    {"aac", "aac"},
    {"mp3", "mp3"},
    {"ogg", "vorbis"},
    {"ac-3", "ac3"},
    {"mp2", "mp2"},
    {"wma2", "wmav2"},
    {"pcm_s16", "pcm_s16le"},
    {"amr_nb", "amr_nb"},
};

// An unlisted extension returns an explanatory string that cannot equal a probed format name, so
// the comparison fails and shows the reason in its message.
std::string DemuxerOf(std::string_view ext) {
    for (const TContainer& row : kContainers)
        if (row.Ext == ext) return std::string(row.Demuxer);
    return "no demuxer listed for ." + std::string(ext);
}

std::string CodecOf(std::string_view typed) {
    // "H264" and "h264" both map to h264. An absent audio list arrives as "none", which has no
    // row, so such a profile would fail the audio codec comparison with this text.
    const std::string entry = AsciiLowerCase(typed);
    for (const TCodec& row : kCodecs)
        if (row.Entry == entry) return std::string(row.Codec);
    return "no codec listed for " + entry;
}

int WholeOr(const std::optional<std::string>& entry, int source) {
    // A missing entry or "as source" falls back to the source's value; any other entry must be a
    // number, or std::stoi throws. Example: "48000" gives 48000, while "as source" with a 44100
    // source gives 44100.
    return !entry || *entry == AsSource ? source : std::stoi(*entry);
}

// What a conversion with the profile's preselected entries must produce.
struct TExpected {
    std::string Demuxer;
    std::string VideoCodec;  // empty: no video stream
    int Width = 0, Height = 0;
    std::string AudioCodec;
    int SampleRate = 0;
    int Channels = 0;
};

// Video expectations are set only when a video encoder is preselected. The frame size is then the
// source's 320x240 unless a WxH entry is preselected, e.g. "480x272" splits at the x into width
// 480 and height 272.
TExpected ExpectedOutput(const TProfileSection& profile) {
    TExpected expected;
    expected.Demuxer = DemuxerOf(profile.FileExt);
    if (const auto video = profile.PreselectedEntry(TProfileList::VideoEncoder)) {
        expected.VideoCodec = CodecOf(*video);
        const auto size = profile.PreselectedEntry(TProfileList::VideoSize);
        expected.Width = kSourceWidth;
        expected.Height = kSourceHeight;
        if (size && *size != AsSource) {
            const std::size_t x = size->find('x');
            expected.Width = std::stoi(size->substr(0, x));
            expected.Height = std::stoi(size->substr(x + 1));
        }
    }
    expected.AudioCodec = CodecOf(profile.PreselectedEntry(TProfileList::AudioEncoder).value_or("none"));
    expected.SampleRate = WholeOr(profile.PreselectedEntry(TProfileList::SampleRate), kSourceSampleRate);
    const auto channel = profile.PreselectedEntry(TProfileList::Channel);
    // The channel entry is first mapped through ChannelSetting, which may give no setting; both
    // that case and "as source" leave the source's single channel.
    const auto channelSetting = channel ? ChannelSetting(*channel) : std::nullopt;
    expected.Channels = WholeOr(channelSetting, kSourceChannels);
    return expected;
}

// What the output holds, read back by the probe; codecs by their codec names, which do not depend
// on which decoder the libraries would pick.
struct TActual {
    std::string Demuxer;
    std::string VideoCodec;
    int Width = 0, Height = 0;
    std::string AudioCodec;
    int SampleRate = 0;
    int Channels = 0;
};

// A file the probe cannot load adds a failure and returns empty names and zeros, so every later
// comparison reports as well.
TActual ProbeOutput(const std::string& file) {
    TAVProbe probe;
    TActual actual;
    if (!probe.LoadFile(file)) {
        ADD_FAILURE() << probe.LastError();
        return actual;
    }
    actual.Demuxer = probe.FormatName();
    if (probe.VideoStreamCount() > 0) {
        TVideoStreamInfo video;
        probe.GetVideoStreamInfo(-1, video);
        // avcodec_get_name gives the codec's name from its id, independent of which decoder would
        // be picked, e.g. mpeg4 for both the MPEG-4 and xvid entries.
        actual.VideoCodec =
            avcodec_get_name(probe.FormatContext()->streams[probe.FirstVideoStream()]->codecpar->codec_id);
        actual.Width = video.Width;
        actual.Height = video.Height;
    }
    if (probe.AudioStreamCount() > 0) {
        TAudioStreamInfo audio;
        probe.GetAudioStreamInfo(-1, audio);
        actual.AudioCodec =
            avcodec_get_name(probe.FormatContext()->streams[probe.FirstAudioStream()]->codecpar->codec_id);
        actual.SampleRate = audio.SampleRate;
        actual.Channels = audio.Channels;
    }
    return actual;
}

class ProfileConversionTest : public testing::TestWithParam<int> {
protected:
    // Both one-second clips are generated once for the whole suite and shared by every profile
    // case; clips_ is a raw static pointer freed in TearDownTestSuite.
    static void SetUpTestSuite() {
        clips_ = new testmedia::TTempFolder;
        testmedia::TMediaDescription video = testmedia::BarsAndToneDescription();
        video.Seconds = 1.0;
        testmedia::MakeMedia(video, clips_->Path("bars.mp4"));
        testmedia::TMediaDescription audio = testmedia::AudioOnlyDescription();
        audio.Seconds = 1.0;
        testmedia::MakeMedia(audio, clips_->Path("tone.wav"));
    }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }

    // Each case gets its own settings and output folder, so outputs of different profiles never
    // collide. The handler keeps only events whose task index is not negative.
    void SetUp() override {
        ASSERT_TRUE(engine_.LoadLibraries()) << engine_.LastError();
        settings_.WriteString(settings::Section, settings::OutputDir, folder_.Path("out"));
        engine_.SetOnTerminate([this](TCustomVIrozaVOR&, const TTerminateInfo& info) {
            if (info.TaskIndex >= 0) terminated_ = info;
        });
    }

    static testmedia::TTempFolder* clips_;
    testmedia::TTempFolder folder_;
    TIniFile settings_{folder_.Path("settings.ini")};  // a fresh installation: no choices stored
    const TProfileFile profiles_{ZARVEX_PROFILE_FILE};
    TScriptedMessageBox messages_;
    TVIrozaVOR engine_;
    std::optional<TTerminateInfo> terminated_;
};

testmedia::TTempFolder* ProfileConversionTest::clips_ = nullptr;

TEST_P(ProfileConversionTest, ConvertsAClipIntoWhatTheProfilePromises) {
    const int code = GetParam();
    const TProfileSection profile = profiles_.Read(code);
    const TExpected expected = ExpectedOutput(profile);
    SCOPED_TRACE(std::string(ProfileCaption(code).value_or("?")));

    TlvFilesRecord row;
    // Profiles with no expected video codec convert the tone-only wav, the others the bars clip.
    row.SourceFile = clips_->Path(expected.VideoCodec.empty() ? "tone.wav" : "bars.mp4");
    TRowJob built = TJobRun(settings_, profiles_, messages_).Build(row, code);
    ASSERT_TRUE(built.Job) << built.Error;
    // The streamed message is evaluated only when the expectation fails, that is when at least one
    // box exists, so front() is reached only then.
    EXPECT_TRUE(messages_.Boxes().empty()) << messages_.Boxes().front().Text;
    const TSubmission submitted = SubmitJob(engine_, *built.Job);
    ASSERT_GE(submitted.TaskIndex, 0) << submitted.Error;
    // The engine runs on this thread, so terminated_ must already be set when StartTask returns;
    // the handler is the only report of the outcome.
    engine_.StartTask(0);
    ASSERT_TRUE(terminated_);
    ASSERT_FALSE(terminated_->Failed) << terminated_->ErrorMessage;
    ASSERT_TRUE(terminated_->Finished);

    const TActual actual = ProbeOutput(built.Job->OutputFile);
    EXPECT_EQ(actual.Demuxer, expected.Demuxer);
    EXPECT_EQ(actual.VideoCodec, expected.VideoCodec);
    EXPECT_EQ(actual.Width, expected.Width);
    EXPECT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.AudioCodec, expected.AudioCodec);
    EXPECT_EQ(actual.SampleRate, expected.SampleRate);
    EXPECT_EQ(actual.Channels, expected.Channels);
}

// One instance per catalogue code, named "Code" plus the code, e.g. Code403.
INSTANTIATE_TEST_SUITE_P(ShippedProfiles, ProfileConversionTest, testing::ValuesIn(CatalogueProfileCodes()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Code" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zarvex
