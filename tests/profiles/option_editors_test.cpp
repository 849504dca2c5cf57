// The main window's option editors: what they show for every shipped profile, what each user
// action stores and which job follows, and the refusals.
#include "profiles/option_editors.h"

#include <QAbstractItemView>

#include <functional>

#include "option_editors_fixture.h"
#include "profiles/option_panel_model.h"

namespace zarvex {
namespace {

using E = TOptionEditor;

constexpr int kIpodMpeg4 = 0;  // sizes 320x240,640x480; video bit rates 384,512,...; mpeg-4,h264
// The MP3 profile's code; its lists offer no video entries, so the video editors are disabled.
constexpr int kMp3Audio = 2700;
// A code with no section in the shipped profile file, so every editor is empty and disabled.
constexpr int kNoSection = 2799;

class OptionEditorsTest : public TOptionEditorsFixture {
public:
    // Every editor shows what is stored (or, for what was never stored, what a job would use).
    void ExpectEditorsShowTheStoredChoices(int code) {
        const TProfileFile profiles(ZARVEX_PROFILE_FILE);
        // Restore derives each editor's index and text from the settings file, falling back to the
        // profile's preselected entries for anything not stored, so the check holds both before
        // and after a save.
        const TPanelView stored = TOptionPanelModel(profiles).Restore(TIniFile(settingsFile), code);
        for (const E editor : OptionEditors) {
            SCOPED_TRACE(EditorInfo(editor).Name);
            const QComboBox* combo = Combo(editor);
            EXPECT_EQ(combo->currentIndex(), stored[editor].Choice.Index);
            // Zoom's items are display names such as Full Screen while the stored value is a word
            // such as full, so only its index is compared.
            if (editor != E::Zoom) {
                EXPECT_EQ(combo->currentText().toStdString(), stored[editor].Choice.Text);
            }
        }
    }
};

TEST_F(OptionEditorsTest, EveryShippedProfileListsItsEntriesWithThePreselectedOneCurrent) {
    ShowMain(kIpodMpeg4);
    const TProfileFile profiles(ZARVEX_PROFILE_FILE);
    std::vector<int> codes = CatalogueProfileCodes();
    // The catalogue's 121 codes plus one without a section, so the empty-profile path runs in the
    // same loop.
    ASSERT_EQ(codes.size(), 121u);
    codes.push_back(kNoSection);
    for (const int code : codes) {
        SCOPED_TRACE(code);
        // One editors widget is reloaded for every code, which also checks that no entries or
        // selections linger from the previous profile.
        editors->Reload(code);
        const TProfileSection profile = profiles.Read(code);
        for (const E editor : OptionEditors) {
            const TEditorInfo& info = EditorInfo(editor);
            SCOPED_TRACE(info.Name);
            const QComboBox* combo = Combo(editor);
            QStringList entries;
            if (editor == E::Zoom) {
                entries = {"Full Screen", "Letter Box", "Pan and Scan"};
            } else {
                for (const std::string& entry : profile.Entries(*info.List))
                    entries << QString::fromStdString(entry);
            }
            EXPECT_EQ(Items(combo), entries);
            // The drop-down shows every entry without scrolling, and at least one row even when
            // the list is empty.
            EXPECT_EQ(combo->maxVisibleItems(), std::max<int>(1, entries.size()));
            // A group is enabled when its encoder list offers an entry; a profile without a
            // section offers none.
            EXPECT_EQ(combo->isEnabled(), GroupEnabled(profile, info.Group));
            if (code == kNoSection) {
                EXPECT_FALSE(combo->isEnabled());
            }
            // The zoom list is not in the profile; its default is index 1, Letter Box, which is
            // why a fresh job is padded.
            const int preselected = info.List ? profile.PreselectedIndex(*info.List) : 1;  // Letter Box
            // An empty list has no current entry to check.
            if (!entries.isEmpty()) {
                EXPECT_EQ(combo->currentIndex(), preselected);
                EXPECT_EQ(combo->currentText(), entries[preselected]);
                // A box too narrow for its text still tells it, and its list shows every entry whole.
                EXPECT_EQ(combo->toolTip(), entries[preselected]);
                for (const QString& entry : entries)
                    EXPECT_GE(combo->view()->minimumWidth(),
                              combo->view()->fontMetrics().horizontalAdvance(entry))
                        << entry.toStdString();
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists(settingsFile)) << "showing profiles writes nothing";
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(OptionEditorsTest, EachUserActionStoresItsKeysAndTheJobFollows) {
    // Picking H.264 stores the encoder's index and name plus its extra parameters; under this ipod
    // profile the job then gets the libx264-ipod preset.
    const TKeys h264 = {{"iVideoEncoder", "1"},     {"paraVideoEncoder", "libx264"},
                        {"paraMaxBitrate", "1500"}, {"paraBufferSize", "2000"},
                        {"paraLevel", "30"},        {"paraQscale", "51"},
                        {"paraGop", "250"},         {"paraCoder", "0"}};
    // What ShowDefaults stores: every key of the preselected entries, with zoom full.
    const TKeys defaults = {{"iVideoEncoder", "0"},
                            {"paraVideoEncoder", "mpeg4"},
                            {"iVideoSize", "0"},
                            {"paraVideoSize", "320x240"},
                            {"iFrameRate", "0"},
                            {"paraFrameRate", "29.97"},
                            {"iVideoBitRate", "2"},
                            {"paraVideoBitRate", "768"},
                            {"paraZoom", "full"},
                            {"iAudioEncoder", "0"},
                            {"paraAudioEncoder", "libfaac"},
                            {"iAudioBitRate", "1"},
                            {"paraAudioBitRate", "128"},
                            {"iSampleRate", "0"},
                            {"paraSampleRate", "44100"},
                            {"iChannel", "0"},
                            {"paraChannel", "2"},
                            {"iVolume", "3"},
                            {"paraVolume", "256"}};
    // Full screen, compared with the letterboxed fresh job: the 640x360 clip is stretched to
    // 320x240 and the pad filter disappears.
    const TKeys fullScreen = {{"s", "320x240"}, {"aspect", "320:240"}, {"vf", ""}};
    // Each case holds its user action, the exact settings section afterwards, the job fields
    // changed from a fresh installation and its new boxes. Picking 640x480 for the 640x360 clip
    // needs no scaling and pads (480-360)/2 = 60 rows.
    const struct {
        const char* Name;
        std::function<void(OptionEditorsTest&)> Do;
        TKeys Keys;        // the profile's settings section afterwards
        TKeys JobChanges;  // the job's fields that differ from a fresh installation's ("": unset)
        std::vector<std::string> Boxes = {};
    } cases[] = {
        {"pick the H.264 encoder",
         [](auto& t) { t.Pick(t.Combo(E::VideoEncoder), 1); },
         h264,
         {{"vcodec", "libx264"}, {"vpre", "libx264-ipod"}}},
        {"pick a frame size",
         [](auto& t) { t.Pick(t.Combo(E::VideoSize), 1); },
         {{"iVideoSize", "1"}, {"paraVideoSize", "640x480"}},
         {{"s", "640x360"}, {"aspect", "640:360"}, {"vf", "pad=640:480:0:60"}}},
        {"type a frame size and leave",
         [](auto& t) {
             // 400x300 letterboxes 640x360 to 400x225, kept even as 400x224 and padded (300-224)/2
             // = 38 rows; a typed size is stored with index -1.
             t.Type(t.Combo(E::VideoSize), "400x300");
             t.Leave();
         },
         {{"iVideoSize", "-1"}, {"paraVideoSize", "400x300"}},
         {{"s", "400x224"}, {"aspect", "400:224"}, {"vf", "pad=400:300:0:38"}}},
        {"type an odd frame size and leave",
         [](auto& t) {
             // An odd size is refused with the corrected value in the box, and that value, which
             // matches entry 0, is what gets stored.
             t.Type(t.Combo(E::VideoSize), "321x241");
             t.Leave();
         },
         {{"iVideoSize", "0"}, {"paraVideoSize", "320x240"}},
         {},
         {"Input Error!: Frame Size must be a multiple of 2.\nThe correct value:320x240"}},
        {"a typed frame size goes first when a conversion starts",
         [](auto& t) {
             t.Type(t.Combo(E::VideoSize), "400x300");
             // CommitTyped stores the pending typed text without any focus change and reports
             // success.
             EXPECT_TRUE(t.editors->CommitTyped());
         },
         {{"iVideoSize", "-1"}, {"paraVideoSize", "400x300"}},
         {{"s", "400x224"}, {"aspect", "400:224"}, {"vf", "pad=400:300:0:38"}}},
        {"type a video bit rate",
         [](auto& t) { t.Type(t.Combo(E::VideoBitRate), "900"); },
         {{"iVideoBitRate", "-1"}, {"paraVideoBitRate", "900"}},
         {{"vb", "900000"}}},
        {"pick a video bit rate after typing one",
         [](auto& t) {
             // A pick replaces the typed text and stores the picked entry's index and value.
             t.Type(t.Combo(E::VideoBitRate), "900");
             t.Pick(t.Combo(E::VideoBitRate), 0);
         },
         {{"iVideoBitRate", "0"}, {"paraVideoBitRate", "384"}},
         {{"vb", "384000"}}},
        {"paste an audio bit rate",
         [](auto& t) { t.Paste(t.Combo(E::AudioBitRate), "96.5"); },
         {{"iAudioBitRate", "-1"}, {"paraAudioBitRate", "96.5"}},
         {{"ab", "96500"}}},
        // "2", "22", "220" and "2205" are held until the number is in range.
        {"type a sample rate",
         [](auto& t) { t.Type(t.Combo(E::SampleRate), "22050"); },
         {{"iSampleRate", "-1"}, {"paraSampleRate", "22050"}},
         {{"ar", "22050"}}},
        {"pick a frame rate",
         [](auto& t) { t.Pick(t.Combo(E::FrameRate), 1); },
         {{"iFrameRate", "1"}, {"paraFrameRate", "25"}},
         {{"r", "25"}}},
        {"pick a zoom", [](auto& t) { t.Pick(t.Combo(E::Zoom), 0); }, {{"paraZoom", "full"}}, fullScreen},
        {"pick a channel",
         [](auto& t) { t.Pick(t.Combo(E::Channel), 1); },
         {{"iChannel", "1"}, {"paraChannel", "1"}},
         {{"ac", "1"}}},
        {"pick a volume",
         [](auto& t) { t.Pick(t.Combo(E::Volume), 5); },
         {{"iVolume", "5"}, {"paraVolume", "384"}},
         {{"vol", "384"}}},
        {"Default after changes",
         [](auto& t) {
             // ShowDefaults rewrites the whole section, so both the earlier volume and the typed
             // size are gone.
             t.Pick(t.Combo(E::Volume), 5);
             t.Type(t.Combo(E::VideoSize), "400x300");
             t.Leave();
             t.editors->ShowDefaults();
         },
         defaults, fullScreen},
    };

    // A fresh installation's job: the profile's preselected entries, letterboxed.
    std::filesystem::remove(settingsFile);
    // With no settings file the job uses the preselected entries and the Letter Box default, so
    // 320x240 becomes 320x180 padded by 30.
    const TKeys fresh = Job(kIpodMpeg4);
    EXPECT_EQ(fresh, (TKeys{{"vcodec", "mpeg4"},
                            {"s", "320x180"},
                            {"aspect", "320:180"},
                            {"vf", "pad=320:240:0:30"},
                            {"r", "29.97"},
                            {"vb", "768000"},
                            {"acodec", "libfaac"},
                            {"ab", "128000"},
                            {"ar", "44100"},
                            {"ac", "2"}}));
    ShowMain(kIpodMpeg4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without a settings file and with freshly loaded editors, so keys stored
        // by an earlier case cannot reach this one.
        std::filesystem::remove(settingsFile);
        editors->Reload(kIpodMpeg4);
        // The message box lives for the whole test, so only the boxes added by this case are
        // compared.
        const std::size_t boxesBefore = messages.Boxes().size();
        c.Do(*this);
        EXPECT_EQ(Section(kIpodMpeg4), c.Keys);
        TKeys job = fresh;
        // An empty expected value removes the field from the fresh job, meaning the job no longer
        // sets it.
        for (const auto& [field, value] : c.JobChanges) {
            if (value.empty())
                job.erase(field);
            else
                job[field] = value;
        }
        // Job builds through TJobRun with its own question box and expects that box to stay empty.
        EXPECT_EQ(Job(kIpodMpeg4), job);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(
            std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
            c.Boxes);
        ExpectEditorsShowTheStoredChoices(kIpodMpeg4);
        // beeps is never reset in this test, so no case may beep.
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(OptionEditorsTest, InvalidInputsAreRefusedInTheirWordsAndNeverStored) {
    // Every bad frame size ends in this one box, its title being the application name.
    const std::string badSize = "Zarvex: Frame Size is not a valid value!";
    const TKeys secondSize = {{"iVideoSize", "1"}, {"paraVideoSize", "640x480"}};
    // Typing goes through the key filters, which drop letters with a beep, while pasted text
    // reaches the value check whole, as the letters and minus cases show.
    const auto typedSize = [](const char* text) {
        return [text](OptionEditorsTest& t) {
            t.Type(t.Combo(E::VideoSize), text);
            t.Leave();
        };
    };
    const auto pastedSize = [](const char* text) {
        return [text](OptionEditorsTest& t) {
            t.Paste(t.Combo(E::VideoSize), text);
            t.Leave();
        };
    };
    const struct {
        const char* Name;
        std::function<void(OptionEditorsTest&)> Do;
        std::vector<std::string> Boxes;
        TKeys Keys;  // the second entry, stored as a pick would store it
        // Counts characters the key filters dropped.
        int Beeps = 0;
    } cases[] = {
        {"pasted letters", pastedSize("abc"), {badSize}, secondSize},
        {"a negative size", pastedSize("-320x240"), {badSize}, secondSize},
        {"two x", pastedSize("640x480x360"), {badSize}, secondSize},
        {"no height", typedSize("320x"), {badSize}, secondSize},
        {"a zero height", typedSize("320x0"), {badSize}, secondSize},
        {"video bit rate emptied",
         [](auto& t) { t.Clear(t.Combo(E::VideoBitRate)); },
         {"Zarvex: Video BitRate is not a valid value!"},
         {{"iVideoBitRate", "1"}, {"paraVideoBitRate", "512"}}},
        {"a decimal video bit rate",
         [](auto& t) { t.Paste(t.Combo(E::VideoBitRate), "96.5"); },
         {"Zarvex: Video BitRate is not a valid value!"},
         {{"iVideoBitRate", "1"}, {"paraVideoBitRate", "512"}}},
        {"a sample rate left below its range",
         [](auto& t) {
             // 4 is below the sample rate's range; it is held while typing and refused only when
             // the editor is left.
             t.Type(t.Combo(E::SampleRate), "4");
             t.Leave();
         },
         {"Zarvex: Audio SampleRate is not a valid value!"},
         {{"iSampleRate", "1"}, {"paraSampleRate", "48000"}}},
        {"an audio bit rate of letters",
         [](auto& t) { t.Paste(t.Combo(E::AudioBitRate), "abc"); },
         {"Zarvex: Audio BitRate is not a valid value!"},
         {{"iAudioBitRate", "1"}, {"paraAudioBitRate", "128"}}},
        {"an audio bit rate of 0",
         [](auto& t) { t.Paste(t.Combo(E::AudioBitRate), "0"); },
         {"Zarvex: Audio BitRate is not a valid value!"},
         {{"iAudioBitRate", "1"}, {"paraAudioBitRate", "128"}}},
        // The key filters.
        {"a full stop typed in a bit rate",
         [](auto& t) {
             // The full stop is dropped with a box asking for numbers, leaving 7, which is stored
             // as typed with index -1.
             t.Type(t.Combo(E::VideoBitRate), "7.");
             EXPECT_EQ(t.Combo(E::VideoBitRate)->currentText(), "7");
         },
         {"Zarvex: Please enter numerical."},
         {{"iVideoBitRate", "-1"}, {"paraVideoBitRate", "7"}},
         1},
        {"a letter and a second x typed in the frame size",
         typedSize("32a0x2x40"),
         {},
         {{"iVideoSize", "0"}, {"paraVideoSize", "320x240"}},
         2},
    };
    ShowMain(kIpodMpeg4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(settingsFile);
        editors->Reload(kIpodMpeg4);
        const std::size_t boxesBefore = messages.Boxes().size();
        // Reset per case because the key-filter cases expect exact counts: dropping the a and the
        // second x from 32a0x2x40 leaves 320x240, entry 0, hence two beeps and no box.
        beeps = 0;
        c.Do(*this);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(
            std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
            c.Boxes);
        EXPECT_EQ(Section(kIpodMpeg4), c.Keys);
        EXPECT_EQ(beeps, c.Beeps);
        ExpectEditorsShowTheStoredChoices(kIpodMpeg4);
    }
}

TEST_F(OptionEditorsTest, AnAudioProfileHasNoVideoEditorsToCheckOrStore) {
    ShowMain(kMp3Audio);
    // With no video entries in the profile, every video editor is disabled.
    for (const E editor : {E::VideoSize, E::VideoBitRate, E::FrameRate, E::VideoEncoder, E::Zoom})
        EXPECT_FALSE(Combo(editor)->isEnabled()) << EditorInfo(editor).Name;
    // ShowDefaults stores only audio keys, and committing has no frame size to check.
    editors->ShowDefaults();
    EXPECT_TRUE(editors->CommitTyped());
    EXPECT_TRUE(messages.Boxes().empty()) << "no frame size box for a profile without one";
    EXPECT_EQ(Section(kMp3Audio), (TKeys{{"iAudioEncoder", "0"},
                                         {"paraAudioEncoder", "libmp3lame"},
                                         {"iAudioBitRate", "4"},
                                         {"paraAudioBitRate", "128"},
                                         {"iSampleRate", "0"},
                                         {"paraSampleRate", "44100"},
                                         {"iChannel", "0"},
                                         {"paraChannel", "2"},
                                         {"iVolume", "3"},
                                         {"paraVolume", "256"}}));
}

TEST_F(OptionEditorsTest, APopupOrAnotherWindowIsNoLeave) {
    ShowMain(kIpodMpeg4);
    QComboBox* size = Combo(E::VideoSize);
    // An incomplete size that the editor would refuse once left.
    Type(size, "320x");
    // Opening and closing the editor's own popup, then switching to another window and back, must
    // not count as leaving it: no box appears and no settings file is written.
    size->showPopup();
    QApplication::processEvents();
    size->hidePopup();
    QWidget other;
    Activate(&other);
    Activate(window.get());
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    // Only moving focus to another control in the same window runs the check.
    size->setFocus(Qt::MouseFocusReason);
    Leave();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Zarvex: Frame Size is not a valid value!"});
}

}  // namespace
}  // namespace zarvex
