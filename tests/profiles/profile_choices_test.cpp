/*
 * Checks how ReadProfileChoices merges the shipped profile file with the user's settings. With
 * nothing stored, each list gives its preselected entry. A stored para key overrides only its own
 * entry, and profile entries the editors would not store give no choice at all. CurrentProfileCode
 * falls back to code 1 when no code is stored. The last case feeds every catalogue profile's fresh
 * choices to BuildJob and demands a job that asks no question, keeps the sound's volume and, for
 * video profiles, has a bitrate, a frame size and a pad filter.
 */
#include "profiles/profile_choices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/settings_keys.h"
#include "profiles/catalogue.h"
#include "profiles/job_builder.h"
#include "test_media.h"

namespace zarvex {
namespace {

// Profile codes in the shipped file: one video profile and one audio-only profile, so both shapes
// of choices are compared.
constexpr int kIpodH264 = 1;
constexpr int kMp3Audio = 2700;

class ProfileChoicesTest : public ::testing::Test {
protected:
    testmedia::TTempFolder folder_;
    // Settings sit in a temporary folder per test, so each test starts as a fresh installation
    // with nothing stored.
    TIniFile settings_{folder_.Path("settings.ini")};
    const TProfileFile shipped_{ZARVEX_PROFILE_FILE};
};

TEST_F(ProfileChoicesTest, FreshInstallationTakesTheProfilesPreselectedEntries) {
    TProfileChoices video;
    video.Format = "ipod";
    video.FileExt = "mp4";
    video.VideoSize = "320x240";
    video.VideoBitRate = "768";
    video.FrameRate = "29.97";
    video.VideoEncoder = "libx264";
    video.AudioEncoder = "libfaac";
    video.AudioBitRate = "128";
    video.SampleRate = "44100";
    video.Channel = "2";
    video.Volume = "256";
    // Fields left unset here, Zoom among them, must come back unset for the whole-value equality
    // to hold.
    EXPECT_EQ(ReadProfileChoices(settings_, shipped_, kIpodH264), video);

    TProfileChoices audio;
    audio.Format = "mp3";
    audio.FileExt = "mp3";
    audio.AudioEncoder = "libmp3lame";
    audio.AudioBitRate = "128";
    audio.SampleRate = "44100";
    audio.Channel = "2";
    audio.Volume = "256";
    // The audio-only profile yields no video field at all, so only audio fields and the container
    // are filled.
    EXPECT_EQ(ReadProfileChoices(settings_, shipped_, kMp3Audio), audio);
}

TEST_F(ProfileChoicesTest, StoredChoicesWinKeyByKey) {
    const std::string section = ProfileSection(kIpodH264);
    settings_.WriteString(section, "paraVideoEncoder", "");  // the user made it an audio file
    settings_.WriteString(section, "parazoom", "pan");       // "paraZoom" under Start's spelling
    settings_.WriteString(section, "paraVolume", "3");
    settings_.WriteString(section, "paraChannel", "as source");

    // Keys that are not stored keep the profile's preselected entries, so the result mixes both
    // sources key by key.
    const TProfileChoices choices = ReadProfileChoices(settings_, shipped_, kIpodH264);
    EXPECT_EQ(choices.VideoEncoder, "");
    EXPECT_EQ(choices.Zoom, "pan");
    EXPECT_EQ(choices.Volume, "3");
    EXPECT_EQ(choices.Channel, "as source");
    EXPECT_EQ(choices.VideoSize, "320x240") << "not stored: the profile's entry";
    EXPECT_EQ(choices.AudioEncoder, "libfaac");
}

TEST_F(ProfileChoicesTest, EntriesTheEditorsWouldNotStoreGiveNoChoice) {
    const std::string path = folder_.Path("profiles.ini");
    // Each list here holds something the editors would not store: a size index past the list's
    // end, an unknown encoder or channel, "null" as a bitrate and a Volume list with no iVolume.
    // Only H264 survives, because entries compare without regard to case.
    std::ofstream(path) << "[formatInfo5]\nFormat=avi\nFileExt=avi\nVideoSize=320x240\niVideoSize=4\n"
                           "VideoEncoder=H264\nAudioEncoder=opus\nChannel=quad\nVolume=60%,abc%\n"
                           "VideoBitRate=null\niVideoBitRate=0\n";
    const TProfileFile profiles(path);

    TProfileChoices expected;
    expected.Format = "avi";
    expected.FileExt = "avi";
    expected.VideoEncoder = "libx264";  // entries compare in any case
    EXPECT_EQ(ReadProfileChoices(settings_, profiles, 5), expected);
    // Moving the preselection to "abc%" still gives no Volume, so neither entry of that list
    // yields a choice.
    TIniFile(path).WriteInteger("formatInfo5", "iVolume", 1);
    EXPECT_EQ(ReadProfileChoices(settings_, profiles, 5).Volume, std::nullopt) << "\"abc%\" is no percentage";

    // A profile the file does not know: no container, extension mp4.
    EXPECT_EQ(ReadProfileChoices(settings_, profiles, 77), TProfileChoices{});
}

TEST_F(ProfileChoicesTest, CurrentProfileCodeDefaultsToTheFirstProfile) {
    // With no FormatCode stored, the first profile, code 1, is current; a stored string is parsed
    // as the code.
    EXPECT_EQ(CurrentProfileCode(settings_), 1);
    settings_.WriteString(settings::Section, settings::FormatCode, "2201");
    EXPECT_EQ(CurrentProfileCode(settings_), 2201);
}

// On a fresh installation every shipped profile gives a job that converts: no question about
// the frame size, a video encoder or container for the video profiles, sound at its own volume.
TEST_F(ProfileChoicesTest, EveryShippedProfileMakesAUsableJobOnAFreshInstallation) {
    // A 640x360 (16:9) mp4 source, so the 4:3 frame sizes of the video profiles need the letterbox
    // padding that the pad= check at the end relies on.
    const TSourceMedia source{"/in/clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 1, 640, 360, 900000};
    TlvFilesRecord row;
    row.SourceFile = source.FileName;
    row.ZoomMode = "lbox";
    // Each code is traced with its caption, so a failure names the profile it came from.
    for (const int code : CatalogueProfileCodes()) {
        SCOPED_TRACE(std::to_string(code) + " " + std::string(ProfileCaption(code).value_or("?")));
        const TProfileSection profile = shipped_.Read(code);
        const TProfileChoices choices = ReadProfileChoices(settings_, shipped_, code);
        TScriptedMessageBox messages;
        const TJob job = BuildJob(row, choices, source, "/out/clip_(new)." + choices.FileExt, messages);
        const TOutputOptions& out = job.Output;

        EXPECT_TRUE(messages.Boxes().empty());
        // Fresh choices carry Volume 256 (see the first test), yet -1 is expected here; a stored
        // 512 in the row job tests reaches the output as 512.
        EXPECT_EQ(out.AudioVolume, -1);
        EXPECT_NE(out.AudioCodec, "");
        // An "as source" entry keeps the source's own value, so only a concrete entry must give a
        // positive number.
        if (choices.AudioBitRate != AsSource) {
            EXPECT_GT(out.AudioBitrate, 0);
        }
        if (choices.SampleRate != AsSource) {
            EXPECT_GT(out.AudioSampleRate, 0);
        }
        // A profile without a video encoder list is audio-only: video is disabled both in the
        // output and through the input's vn=1 option, and the video checks are skipped.
        if (!profile.Offers(TProfileList::VideoEncoder)) {
            EXPECT_TRUE(out.DisableVideo);
            EXPECT_EQ(job.Input.ExtOptions, "vn=1");
            continue;
        }
        EXPECT_FALSE(out.DisableVideo);
        EXPECT_GT(out.VideoBitrate, 0);
        EXPECT_NE(out.FrameSize, "");
        // rfind at position 0 checks that the filter chain begins with pad=, the letterbox padding
        // for the 16:9 source.
        EXPECT_EQ(out.VideoFilters.rfind("pad=", 0), 0u) << out.VideoFilters;
    }
}

}  // namespace
}  // namespace zarvex
