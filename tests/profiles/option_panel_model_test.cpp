// The option editors' model: what a panel shows for a profile and what a store writes.
#include "profiles/option_panel_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/ini_file.h"
#include "profiles/catalogue.h"
#include "profiles/profile_choices.h"
#include "test_media.h"

namespace zarvex {
namespace {

using E = TOptionEditor;
using TKeys = std::map<std::string, std::string>;

// The restore cases write their lines under [formatInfo0] and read them back through this code, so
// the two must name the same section.
constexpr int kIpodMpeg4 = 0;  // sizes 320x240,640x480; encoders mpeg-4,h264; H.264 parameters
constexpr int kMp3Audio = 2700;

// Reads a whole file into one string, so a test can compare the settings file before and after a
// call.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OptionPanelModelTest : public testing::Test {
protected:
    // The section's keys as written, by name.
    TKeys Written(int code) const {
        // Each key in the section is read back with an empty default, so a key written with an
        // empty value still counts in the map.
        TKeys keys;
        for (const std::string& key : settings_.ReadSection(ProfileSection(code)))
            keys[key] = settings_.ReadString(ProfileSection(code), key, "");
        return keys;
    }

    testmedia::TTempFolder folder_;
    // folder_ is declared first, so the temporary folder exists before the settings file inside it
    // is named. Members are built in declaration order.
    TIniFile settings_{folder_.Path("settings.ini")};
    const TProfileFile shipped_{ZARVEX_PROFILE_FILE};
    // model_ is built from shipped_, so shipped_ must stay declared above it.
    const TOptionPanelModel model_{shipped_};
};

// A fresh panel shows what the next conversion uses, for every profile: the preselected entries,
// letterbox; and storing what it shows changes no job.
TEST_F(OptionPanelModelTest, EveryShippedProfileShowsWhatItsJobUses) {
    for (const int code : CatalogueProfileCodes()) {
        SCOPED_TRACE(code);
        const TProfileSection profile = shipped_.Read(code);
        // The settings file starts empty, so Restore shows each profile's own preselection, which
        // is what a new user sees.
        const TPanelView view = model_.Restore(settings_, code);
        const TProfileChoices job = ReadProfileChoices(settings_, shipped_, code);
        for (const E editor : OptionEditors) {
            const TEditorInfo& info = EditorInfo(editor);
            SCOPED_TRACE(info.Name);
            const TEditorView& shown = view[editor];
            EXPECT_EQ(shown.Entries, EditorEntries(profile, editor));
            EXPECT_EQ(shown.Enabled, GroupEnabled(profile, info.Group));
            // An editor with no profile list is expected at entry 1. For Zoom that is letterbox,
            // the same entry Restore shows for an empty section in the restore cases.
            const int preselected = info.List ? profile.PreselectedIndex(*info.List) : 1;
            // An editor with no entries has no position to check, so only its entries and enabled
            // state are compared.
            if (!shown.Entries.empty()) {
                EXPECT_EQ(shown.Choice.Index, preselected);
                EXPECT_EQ(shown.Choice.Text, shown.Entries[static_cast<std::size_t>(preselected)]);
            }
        }
        // Defaults differ from a fresh Restore for Zoom: they show entry 0, "full", not letterbox.
        EXPECT_EQ(model_.Defaults(settings_, code)[E::Zoom].Choice, (TEditorChoice{0, "full"}));

        // All editors are stored in one batch, exactly as shown, so the result shows whether a
        // shown panel leaves the job's settings alone.
        std::vector<TEditorStore> all;
        for (const E editor : OptionEditors)
            all.push_back({editor, view[editor].Choice});
        ASSERT_EQ(model_.StoreChoices(settings_, code, all).Kind, TStoreResult::Stored);
        TProfileChoices stored = ReadProfileChoices(settings_, shipped_, code);
        // A disabled zoom editor may leave the job's own zoom value, so "lbox" is only required
        // when the editor is enabled.
        if (view[E::Zoom].Enabled) {
            EXPECT_EQ(stored.Zoom, "lbox");
        }
        // Zoom is the one field the store is allowed to change, so it is copied from the job
        // before comparing. Every other field must come back equal.
        stored.Zoom = job.Zoom;
        EXPECT_EQ(stored, job);
    }
}

TEST_F(OptionPanelModelTest, AStoreChecksTypedValuesAndWritesTheEditorsKeys) {
    // The keys the h264 encoder store reports, in order. This is the one case that checks the
    // order and full set of result.Keys rather than only how many keys were written.
    const std::string h264Keys =
        "iVideoEncoder paraVideoEncoder paraMaxBitrate paraBufferSize paraLevel "
        "paraQscale paraGop paraCoder";
    const struct {
        int Code;
        E Editor;
        TEditorChoice Choice;
        // With Typing set, "4" is held and writes nothing, but the same text without Typing is
        // refused. An empty text is refused even while typing.
        bool Typing;
        TStoreResult::TKind Kind;
        // Only the frame size corrections give a notice: "321x241" becomes 320x240 (entry 0), and
        // "1x1" becomes 2x2, which is in no list and so keeps index -1.
        std::string Message;  // refused: the editor's message; stored: a correction notice
        // A typed size that matches a list entry is stored at that entry's position, so "640x480"
        // gets iVideoSize 1. Volume 150% is stored as 384, which is 256 × 1.5.
        TKeys Keys;           // the keys written (checked by value where given)
        std::string KeyNames = {};
    } cases[] = {
        {kIpodMpeg4,
         E::VideoEncoder,
         {1, "h264"},
         false,
         TStoreResult::Stored,
         "",
         {{"paraVideoEncoder", "libx264"}, {"paraCoder", "0"}},
         h264Keys},
        {kIpodMpeg4,
         E::VideoEncoder,
         {0, "mpeg-4"},
         false,
         TStoreResult::Stored,
         "",
         {{"iVideoEncoder", "0"}, {"paraVideoEncoder", "mpeg4"}}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "400x300"},
         false,
         TStoreResult::Stored,
         "",
         {{"iVideoSize", "-1"}, {"paraVideoSize", "400x300"}}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "640x480"},
         false,
         TStoreResult::Stored,
         "",
         {{"iVideoSize", "1"}, {"paraVideoSize", "640x480"}}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "321x241"},
         false,
         TStoreResult::Stored,
         "Frame Size must be a multiple of 2.\nThe correct value:320x240",
         {{"iVideoSize", "0"}, {"paraVideoSize", "320x240"}}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "1x1"},
         false,
         TStoreResult::Stored,
         "Frame Size must be a multiple of 2.\nThe correct value:2x2",
         {{"iVideoSize", "-1"}, {"paraVideoSize", "2x2"}}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "As Source"},
         false,
         TStoreResult::Stored,
         "",
         {{"iVideoSize", "-1"}, {"paraVideoSize", "As Source"}}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "-320x240"},
         false,
         TStoreResult::Refused,
         "Frame Size is not a valid value!",
         {}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "640x480x360"},
         false,
         TStoreResult::Refused,
         "Frame Size is not a valid value!",
         {}},
        {kIpodMpeg4,
         E::VideoSize,
         {-1, "320x"},
         false,
         TStoreResult::Refused,
         "Frame Size is not a valid value!",
         {}},
        {kIpodMpeg4, E::SampleRate, {-1, "4"}, true, TStoreResult::Held, "", {}},
        {kIpodMpeg4,
         E::SampleRate,
         {-1, "4"},
         false,
         TStoreResult::Refused,
         "Audio SampleRate is not a valid value!",
         {}},
        {kIpodMpeg4,
         E::SampleRate,
         {-1, ""},
         true,
         TStoreResult::Refused,
         "Audio SampleRate is not a valid value!",
         {}},
        {kIpodMpeg4,
         E::SampleRate,
         {-1, "22050"},
         true,
         TStoreResult::Stored,
         "",
         {{"iSampleRate", "-1"}, {"paraSampleRate", "22050"}}},
        {kIpodMpeg4,
         E::VideoBitRate,
         {-1, "96.5"},
         false,
         TStoreResult::Refused,
         "Video BitRate is not a valid value!",
         {}},
        {kIpodMpeg4,
         E::VideoBitRate,
         {-1, "0"},
         true,
         TStoreResult::Refused,
         "Video BitRate is not a valid value!",
         {}},
        {kIpodMpeg4,
         E::AudioBitRate,
         {-1, "96.5"},
         false,
         TStoreResult::Stored,
         "",
         {{"iAudioBitRate", "-1"}, {"paraAudioBitRate", "96.5"}}},
        {kIpodMpeg4,
         E::AudioBitRate,
         {-1, "as source"},
         false,
         TStoreResult::Stored,
         "",
         {{"iAudioBitRate", "-1"}, {"paraAudioBitRate", "as source"}}},
        {kIpodMpeg4, E::Zoom, {2, "pan"}, false, TStoreResult::Stored, "", {{"paraZoom", "pan"}}},
        {kIpodMpeg4,
         E::Channel,
         {1, "mono 1 channel"},
         false,
         TStoreResult::Stored,
         "",
         {{"iChannel", "1"}, {"paraChannel", "1"}}},
        {kIpodMpeg4,
         E::Volume,
         {5, "150%"},
         false,
         TStoreResult::Stored,
         "",
         {{"iVolume", "5"}, {"paraVolume", "384"}}},
        {kIpodMpeg4, E::FrameRate, {9, ""}, false, TStoreResult::Stored, "", {}},  // no such entry
        // An audio profile has no video editors to store.
        {kMp3Audio, E::VideoSize, {-1, "abc"}, false, TStoreResult::Stored, "", {}},
        {kMp3Audio,
         E::SampleRate,
         {-1, "22050"},
         false,
         TStoreResult::Stored,
         "",
         {{"iSampleRate", "3"}, {"paraSampleRate", "22050"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EditorInfo(c.Editor).Name) + " " + c.Choice.Text);
        // Each case starts with no settings file, so keys from earlier cases cannot count, and the
        // "nothing is written" check means that no file was created.
        std::filesystem::remove(settings_.FileName());
        const TStoreResult result = model_.Store(settings_, c.Code, c.Editor, c.Choice, c.Typing);
        EXPECT_EQ(result.Kind, c.Kind);
        const TKeys written = Written(c.Code);
        // A held or refused result names its editor and message and must leave the disk untouched.
        // Only stored results go on to the key checks.
        if (c.Kind != TStoreResult::Stored) {
            EXPECT_EQ(result.Editor, c.Editor);
            EXPECT_EQ(result.Message, c.Message);
            EXPECT_FALSE(std::filesystem::exists(settings_.FileName())) << "nothing is written";
            continue;
        }
        if (c.Message.empty()) {
            EXPECT_TRUE(result.Corrections.empty());
        } else {
            ASSERT_EQ(result.Corrections.size(), 1u);
            EXPECT_EQ(result.Corrections[0].Notice, c.Message);
            // The correction carries the value actually written, so the panel can show the
            // corrected size.
            EXPECT_EQ(result.Corrections[0].Choice.Text, written.at("paraVideoSize"));
        }
        // result.Keys is joined with spaces so it can be compared with KeyNames as one string.
        std::string names;
        for (const std::string& key : result.Keys)
            names += (names.empty() ? "" : " ") + key;
        // Without KeyNames, only the number of written keys is checked, so an extra key in the
        // section fails the case.
        if (!c.KeyNames.empty()) {
            EXPECT_EQ(names, c.KeyNames);
        } else {
            EXPECT_EQ(written.size(), c.Keys.size()) << names;
        }
        for (const auto& [key, value] : c.Keys)
            EXPECT_EQ(written.count(key) ? written.at(key) : "(missing)", value) << key;
    }
}

TEST_F(OptionPanelModelTest, RestoreShowsTypedValuesByValueAndTheOthersByPosition) {
    const struct {
        std::string Stored;  // lines of the profile's settings section
        E Editor;
        TEditorChoice Shown;
    } cases[] = {
        {"iVideoSize=-1\nparaVideoSize=400x300", E::VideoSize, {-1, "400x300"}},
        {"iVideoSize=0\nparaVideoSize=640x480", E::VideoSize, {1, "640x480"}},
        {"iSampleRate=-1\nparaSampleRate=22050", E::SampleRate, {-1, "22050"}},
        {"iFrameRate=2\nparaFrameRate=15", E::FrameRate, {2, "23.976"}},
        {"iFrameRate=9", E::FrameRate, {-1, ""}},
        {"paraVolume=384", E::Volume, {5, "150%"}},  // no position stored: the entry that stores it
        {"paraVolume=100", E::Volume, {-1, ""}},
        {"", E::Zoom, {1, "lbox"}},  // as the job builder: letterbox
        {"paraZoom=pan", E::Zoom, {2, "pan"}},
        {"paraZoom=center", E::Zoom, {-1, ""}},
        {"paraZoom=null", E::Zoom, {-1, ""}},
        {"paraZoom=", E::Zoom, {-1, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // Each case overwrites the whole settings file with one section, so no earlier case's
        // lines remain.
        std::ofstream(settings_.FileName()) << "[formatInfo0]\n" << c.Stored << "\n";
        // Typed editors are restored by value: a stored size of 640x480 matching entry 1 wins over
        // iVideoSize=0. The other editors are restored by position: iFrameRate=2 shows entry 2's
        // text "23.976", not the stored 15. A position or value that matches no entry shows {-1,
        // ""}.
        EXPECT_EQ(model_.Restore(settings_, kIpodMpeg4)[c.Editor].Choice, c.Shown);
    }
}

// A profile file with broken entries: a volume that is no number, an H.264 parameter that is
// none, a preselection outside its list.
TEST_F(OptionPanelModelTest, BrokenProfileEntriesFailTheirTestWithoutStoppingTheStore) {
    const std::string profilePath = folder_.Path("profiles.ini");
    // iVideoSize=5 points past the profile's single size. "abc%" has no number, so its volume
    // lookup throws, and paraGop=x is the broken H.264 parameter.
    std::ofstream(profilePath) << "[formatInfo0]\nVideoSize=320x240\niVideoSize=5\nVideoEncoder=h264\n"
                                  "AudioEncoder=aac\nVolume=abc%,100%\nparaGop=x\nparaLevel=30\n"
                                  "paraBitExact=TRUE\n";
    const TProfileFile profiles(profilePath);
    const TOptionPanelModel model(profiles);
    const std::vector<TEditorStore> choices = {
        {E::VideoEncoder, {0, "h264"}}, {E::Volume, {0, "abc%"}}, {E::VideoSize, {-1, "640x480"}}};
    // The extra keys come first in result.Keys. Neither the broken volume nor paraGop appears in
    // the list, yet the remaining keys are still stored.
    const TStoreResult result = model.StoreChoices(settings_, 0, choices, {{"Description", "test"}});
    ASSERT_EQ(result.Kind, TStoreResult::Stored);
    EXPECT_EQ(result.Keys,
              (std::vector<std::string>{"Description", "iVideoEncoder", "paraVideoEncoder", "paraBitExact",
                                        "paraLevel", "iVolume", "iVideoSize", "paraVideoSize"}));

    // A preselection outside its list keeps the stored choice.
    const TPanelView defaults = model.Defaults(settings_, 0);
    // The preselection 5 is outside the list, so Defaults keeps the stored typed size rather than
    // taking a new entry.
    EXPECT_EQ(defaults[E::VideoSize].Choice, (TEditorChoice{-1, "640x480"}));
    EXPECT_EQ(defaults[E::Volume].Choice, (TEditorChoice{0, "abc%"}));

    // A refusal anywhere in a batch writes none of it.
    const std::string before = FileText(settings_.FileName());
    const std::vector<TEditorStore> refused = {{E::Volume, {1, "100%"}}, {E::VideoSize, {-1, "abc"}}};
    EXPECT_EQ(model.StoreChoices(settings_, 0, refused).Kind, TStoreResult::Refused);
    EXPECT_EQ(FileText(settings_.FileName()), before);
}

}  // namespace
}  // namespace zarvex
