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

// Parses the shipped profile file once, on the first call, and both tests share it through the
// function-local static instead of reading the file again for every case.
const TProfileFile& Profiles() {
    static const TProfileFile profiles(ZARVEX_PROFILE_FILE);
    return profiles;
}

TEST(ChoiceOverridesTest, PicksOfferedEntriesAndRefusesOthers) {
    using O = TChoiceOverrides;
    using C = TProfileChoices;
    // Each row sets one override through a member pointer and then checks three things: the error
    // text, the single editor store, and the choices field named by the second pointer. Typed may
    // be the entry text, the stored value or another spelling. For example, "H264" and "libx264"
    // both land on entry "h264" at index 1 and store "libx264".
    const struct {
        int Code;
        // Points at the override field that receives Typed, so one loop can cover every override
        // kind.
        std::optional<std::string> O::*Field;
        // Points at the matching field of TProfileChoices, whose value is the "para" text the row
        // expects in Stored.
        std::optional<std::string> C::*Choice;
        std::string Typed;
        std::string Entry;   // the editor's entry (or the typed text)
        int Index;           // its position, -1 for a typed text not in the list
        std::string Stored;  // the "para" value
        std::string Error;
    } cases[] = {
        {kIpodMpeg4, &O::VideoEncoder, &C::VideoEncoder, "H264", "h264", 1, "libx264", ""},
        {kIpodMpeg4, &O::VideoEncoder, &C::VideoEncoder, "libx264", "h264", 1, "libx264", ""},
        {kIpodMpeg4, &O::VideoEncoder, &C::VideoEncoder, "wmv2", "", 0, "",
         "--video-encoder wmv2: not offered by this profile (choose from: mpeg-4, h264)"},
        {kIpodMpeg4, &O::FrameRate, &C::FrameRate, "25", "25", 1, "25", ""},
        {kIpodMpeg4, &O::FrameRate, &C::FrameRate, "30", "", 0, "",
         "--frame-rate 30: not offered by this profile (choose from: 29.97, 25, 23.976, 15)"},
        {kIpodMpeg4, &O::Channel, &C::Channel, "1", "mono 1 channel", 1, "1", ""},
        {kIpodMpeg4, &O::Channel, &C::Channel, "mono 1 channel", "mono 1 channel", 1, "1", ""},
        {kIpodMpeg4, &O::Volume, &C::Volume, "150", "150%", 5, "384", ""},
        {kIpodMpeg4, &O::Volume, &C::Volume, "100%", "100%", 3, "256", ""},
        {kIpodMpeg4, &O::Volume, &C::Volume, "60%", "", 0, "",
         "--volume 60%: not offered by this profile (choose from: 25%, "
         "50%, 75%, 100%, 125%, 150%, 175%, 200%, 250%, 300%, 350%, 400%)"},
        {kIpodMpeg4, &O::VideoSize, &C::VideoSize, "640x480", "640x480", 1, "640x480", ""},
        // Typed: the editor takes it.
        {kIpodMpeg4, &O::VideoSize, &C::VideoSize, "400x300", "400x300", -1, "400x300", ""},
        {kIpodMpeg4, &O::Zoom, &C::Zoom, "pan", "pan", 2, "pan", ""},
        {kMp3Audio, &O::VideoSize, &C::VideoSize, "320x240", "", 0, "",
         "--size: this profile has no video options"},
        {kMp3Audio, &O::Zoom, &C::Zoom, "full", "", 0, "", "--zoom: this profile has no video options"},
    };
    // Each case starts from empty overrides and empty choices, so no case sees what an earlier one
    // set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TChoiceOverrides overrides;
        // Only one override is set per case, so a successful apply must yield exactly one editor
        // store.
        overrides.*c.Field = c.Typed;
        TProfileChoices choices;
        std::string error;
        const std::vector<TEditorStore> stored =
            ApplyOverrides(overrides, Profiles().Read(c.Code), choices, error);
        EXPECT_EQ(error, c.Error);
        // A refused override has no store or stored value worth checking; the message alone is
        // compared.
        if (!c.Error.empty()) continue;
        ASSERT_EQ(stored.size(), 1u);
        // The index is the entry's position in the profile's list, counted from 0. For example,
        // "150" is entry 5 of 25%, 50%, 75%, 100%, 125%, 150%. A typed size not in the list keeps
        // -1 with the typed text as its entry.
        EXPECT_EQ(stored[0].Choice, (TEditorChoice{c.Index, c.Entry}));
        // Volume stores a share of 256: 100% stores 256, and 150% stores 1.5 × 256 = 384.
        EXPECT_EQ(choices.*c.Choice, c.Stored);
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
    // The choices start from what the settings already hold for the profile, so the read-back
    // below compares against the same baseline plus the three overrides.
    TProfileChoices choices = ReadProfileChoices(settings, Profiles(), kIpodMpeg4);
    std::string error;
    const std::vector<TEditorStore> stored = ApplyOverrides(overrides, profile, choices, error);
    ASSERT_EQ(error, "");
    // --save stores through the option panel's model.
    const TStoreResult saved = TOptionPanelModel(Profiles()).StoreChoices(settings, kIpodMpeg4, stored);
    // Stored is the only kind that lets the read-back checks mean anything; any other result stops
    // the test.
    ASSERT_EQ(saved.Kind, TStoreResult::Stored);

    // Reading the saved settings back must give exactly the choices ApplyOverrides filled in. This
    // shows the command-line path and the option panel's store agree.
    EXPECT_EQ(ReadProfileChoices(settings, Profiles(), kIpodMpeg4), choices);
    const std::string section = ProfileSection(kIpodMpeg4);
    // The "i" keys hold list indexes rather than texts. h264 is entry 1 of mpeg-4, h264, and 200%
    // is entry 7 of the volume list counted from 0.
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
