// Overrides picked from a shipped profile's offered entries, as the option panel would store them.
#include <gtest/gtest.h>

#include "cli/choice_overrides.h"
#include "core/ini_file.h"
#include "profiles/catalogue.h"
#include "test_media.h"

namespace zarvex::cli {
namespace {

constexpr int kIpodMpeg4 = 0;  // encoders mpeg-4,h264; rates 29.97,25,23.976,15; stereo,mono
constexpr int kMp3Audio = 2700;

const TProfileFile& Profiles() {
    static const TProfileFile profiles(ZARVEX_PROFILE_FILE);
    return profiles;
}

TEST(ChoiceOverridesTest, PicksOfferedEntriesAndRefusesOthers) {
    using O = TChoiceOverrides;
    const struct {
        int Code;
        std::optional<std::string> O::*Field;
        std::string Typed;
        std::string Stored;  // the "para" value
        int Index;
        std::string Error;
    } cases[] = {
        {kIpodMpeg4, &O::VideoEncoder, "H264", "libx264", 1, ""},
        {kIpodMpeg4, &O::VideoEncoder, "libx264", "libx264", 1, ""},
        {kIpodMpeg4, &O::VideoEncoder, "wmv2", "", 0,
         "--video-encoder wmv2: not offered by this profile (choose from: mpeg-4, h264)"},
        {kIpodMpeg4, &O::FrameRate, "25", "25", 1, ""},
        {kIpodMpeg4, &O::FrameRate, "30", "", 0,
         "--frame-rate 30: not offered by this profile (choose from: 29.97, 25, 23.976, 15)"},
        {kIpodMpeg4, &O::Channel, "1", "1", 1, ""},
        {kIpodMpeg4, &O::Channel, "mono 1 channel", "1", 1, ""},
        {kIpodMpeg4, &O::Volume, "150", "384", 5, ""},
        {kIpodMpeg4, &O::Volume, "100%", "256", 3, ""},
        {kIpodMpeg4, &O::Volume, "60%", "", 0,
         "--volume 60%: not offered by this profile (choose from: 25%, "
         "50%, 75%, 100%, 125%, 150%, 175%, 200%, 250%, 300%, 350%, 400%)"},
        {kIpodMpeg4, &O::VideoSize, "640x480", "640x480", 1, ""},
        {kIpodMpeg4, &O::VideoSize, "400x300", "400x300", -1, ""},  // typed: the editor takes it
        {kIpodMpeg4, &O::Zoom, "pan", "pan", -1, ""},
        {kMp3Audio, &O::VideoSize, "320x240", "", 0, "--size: this profile has no video options"},
        {kMp3Audio, &O::Zoom, "full", "", 0, "--zoom: this profile has no video options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TChoiceOverrides overrides;
        overrides.*c.Field = c.Typed;
        TProfileChoices choices;
        std::string error;
        const std::vector<TStoredChoice> stored =
            ApplyOverrides(overrides, Profiles().Read(c.Code), choices, error);
        EXPECT_EQ(error, c.Error);
        if (!c.Error.empty()) continue;
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].Value, c.Stored);
        EXPECT_EQ(stored[0].Index, c.Index);
    }
}

TEST(ChoiceOverridesTest, SavedChoicesAreWhatTheJobBuilderReadsBack) {
    testmedia::TTempFolder folder;
    TIniFile settings(folder.Path("settings.ini"));
    TChoiceOverrides overrides;
    overrides.VideoEncoder = "h264";
    overrides.Volume = "200";
    overrides.Zoom = "full";
    const TProfileSection profile = Profiles().Read(kIpodMpeg4);
    TProfileChoices choices = ReadProfileChoices(settings, Profiles(), kIpodMpeg4);
    std::string error;
    SaveChoices(settings, kIpodMpeg4, profile, ApplyOverrides(overrides, profile, choices, error));
    ASSERT_EQ(error, "");

    EXPECT_EQ(ReadProfileChoices(settings, Profiles(), kIpodMpeg4), choices);
    const std::string section = ProfileSection(kIpodMpeg4);
    EXPECT_EQ(settings.ReadInteger(section, "iVideoEncoder", -2), 1);
    EXPECT_EQ(settings.ReadInteger(section, "iVolume", -2), 7);
    // The H.264 encoder brings the profile's parameters that pass the editors' tests.
    EXPECT_EQ(settings.ReadString(section, "paraMaxBitrate", ""), "1500");
    EXPECT_EQ(settings.ReadString(section, "paraLevel", ""), "30");
    EXPECT_EQ(settings.ReadString(section, "paraCoder", ""), "0");
    EXPECT_FALSE(settings.ValueExists(section, "paraBitExact")) << "\"false\" is not stored";
}

}  // namespace
}  // namespace zarvex::cli
