// The settings dialog: its own profile picker, nothing written before OK, OK's checks and store,
// and the leave-the-editor checks.
#include "profiles/settings_form.h"

#include <QPushButton>
#include <QToolButton>

#include "option_editors_fixture.h"
#include "profiles/catalogue_list.h"
#include "profiles/list_height.h"

namespace zarvex {
namespace {

using E = TOptionEditor;

// Captions of two iPod profiles: the names PickProfile looks for among the list's rows, and the
// text the profile box shows.
constexpr const char* kIpodMpeg4 = "iPod Video MPEG-4 (*.mp4)";
constexpr const char* kIpodH264 = "iPod Video H.264 (*.mp4)";
// Group 0 (the iPod profiles) expanded; the current profile the MP3 one.
constexpr const char* kStored =
    "[settings]\nFormatCode=2700\nFormatName=MP3 MPEG Layer-3 Audio (*.mp3)\n[lstformat]\n0=0\n"
    "[formatInfo0]\niVideoSize=-1\nparaVideoSize=400x300\n";

// Each test opens one dialog on the fixture's settings file and drives it by clicks and keys,
// while messages records every box shown.
class SettingsFormTest : public TOptionEditorsFixture {
public:
    // Writes the given text as the whole settings file, or writes nothing for an empty text. It
    // makes the dialog on the first call only, then reloads it from the file and activates it.
    TfrmSettings& Open(const std::string& settings = kStored) {
        if (!settings.empty()) std::ofstream(settingsFile) << settings;
        if (!dialog) dialog = std::make_unique<TfrmSettings>(Environment());
        dialog->Reload();
        Activate(dialog.get());
        return *dialog;
    }
    QComboBox* C(E editor) const { return Combo(editor, dialog.get()); }
    QPushButton* Button(const char* name) const {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLineEdit* ProfileBox() const { return dialog->findChild<QLineEdit*>(QStringLiteral("edt1")); }
    TCatalogueList* List() const { return dialog->findChild<TCatalogueList*>(QStringLiteral("lst1")); }
    // Opens the drop-down with its button, finds the row whose caption matches exactly and clicks
    // inside it; the list must show before the click and be hidden after it.
    void PickProfile(const std::string& caption) {
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("imgbtn1")), Qt::LeftButton);
        ASSERT_TRUE(List()->isVisible());
        const auto& rows = List()->Catalogue().Rows();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Caption == caption; });
        ASSERT_NE(row, rows.end()) << caption;
        const QRect rect = List()->RowRect(static_cast<int>(row - rows.begin()));
        // The click lands 30 pixels in from the left, at the vertical centre of the row's
        // rectangle.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(30, rect.center().y()));
        EXPECT_FALSE(List()->isVisible());
    }
    // The focus goes to another editor of the dialog.
    void LeaveTo(E editor) {
        // The tab focus reason makes the move look like the user tabbing away, and processEvents
        // lets the focus change and any check it sets off run before the caller looks.
        C(editor)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    std::unique_ptr<TfrmSettings> dialog;
};

TEST_F(SettingsFormTest, ShowsTheStoredProfileAndPickingAnotherWritesNothing) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Settings");
    EXPECT_EQ(ProfileBox()->text(), "MP3 MPEG Layer-3 Audio (*.mp3)");
    EXPECT_FALSE(C(E::VideoSize)->isEnabled());
    EXPECT_TRUE(C(E::AudioEncoder)->isEnabled());
    EXPECT_EQ(Items(C(E::Zoom)), (QStringList{"Full screen", "Letterbox", "Pan and Scan"}));

    // The list drops down, its top one pixel above the box's bottom edge.
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("imgbtn1")), Qt::LeftButton);
    const QRect box(ProfileBox()->mapTo(dialog.get(), QPoint(0, 0)), ProfileBox()->size());
    // QRect::bottom() is the box's last pixel row, top plus height minus one, so equal values mean
    // the list covers that row.
    EXPECT_EQ(List()->geometry().top(), box.bottom());
    EXPECT_EQ(List()->height(), DropDownListHeight(List()->Catalogue().RowCount()));
    // DropDownListHeight gives 247 for this catalogue's row count, so a change to either shows up
    // here.
    EXPECT_EQ(List()->height(), 247);
    QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("imgbtn1")), Qt::LeftButton);

    PickProfile(kIpodH264);
    EXPECT_EQ(ProfileBox()->text(), kIpodH264);
    EXPECT_TRUE(C(E::VideoSize)->isEnabled());
    EXPECT_EQ(C(E::VideoEncoder)->currentText(), "h264");
    // Back to the first profile: its typed frame size is shown again, not blanked.
    PickProfile(kIpodMpeg4);
    EXPECT_EQ(C(E::VideoSize)->currentText(), "400x300");
    // Default puts the profile's own values back: 320x240 and Full screen.
    dialog->findChild<QPushButton*>(QStringLiteral("btnDefault"))->click();
    EXPECT_EQ(C(E::VideoSize)->currentText(), "320x240");
    EXPECT_EQ(C(E::Zoom)->currentText(), "Full screen");
    EXPECT_EQ(SettingsText(), kStored) << "picking and Default write nothing before OK";
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(SettingsFormTest, OkStoresEveryChoiceTheGroupStatesAndTheProfile) {
    // An empty text writes no file, so the dialog starts with nothing stored.
    Open("");
    // Nothing stored: the profile a conversion would use, named by its caption.
    EXPECT_EQ(ProfileBox()->text(), kIpodH264);
    // Index 1 of the video encoders is stored as iVideoEncoder 1 with paraVideoEncoder mpeg4.
    Pick(C(E::VideoEncoder), 1);
    // A typed or pasted value is stored with index -1 and its text in the para key, as iVideoSize
    // and iAudioBitRate show below.
    Type(C(E::VideoSize), "400x300");
    Paste(C(E::AudioBitRate), "96.5");
    Pick(C(E::Zoom), 2);
    // Volume index 5 stores paraVolume 384, which the job carries as vol.
    Pick(C(E::Volume), 5);
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    QTest::mouseClick(Button("btnOk"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Boxes().empty());

    // Profile 1's section gets the caption as Description and, for each editor, its index and
    // text, the untouched editors included.
    EXPECT_EQ(Section(1), (TKeys{{"Description", kIpodH264},
                                 {"iVideoSize", "-1"},
                                 {"paraVideoSize", "400x300"},
                                 {"iVideoBitRate", "3"},
                                 {"paraVideoBitRate", "768"},
                                 {"iFrameRate", "0"},
                                 {"paraFrameRate", "29.97"},
                                 {"iVideoEncoder", "1"},
                                 {"paraVideoEncoder", "mpeg4"},
                                 {"paraZoom", "pan"},
                                 {"iSampleRate", "0"},
                                 {"paraSampleRate", "44100"},
                                 {"iAudioBitRate", "-1"},
                                 {"paraAudioBitRate", "96.5"},
                                 {"iAudioEncoder", "0"},
                                 {"paraAudioEncoder", "libfaac"},
                                 {"iChannel", "0"},
                                 {"paraChannel", "2"},
                                 {"iVolume", "5"},
                                 {"paraVolume", "384"}}));
    const TIniFile settings(settingsFile);
    EXPECT_EQ(settings.ReadString("settings", "FormatName", ""), kIpodH264);
    EXPECT_EQ(settings.ReadInteger("settings", "FormatCode", -1), 1);
    // OK writes 28 keys to lstformat, where kStored held only one.
    EXPECT_EQ(settings.ReadSection("lstformat").size(), 28u);
    // The job fields for profile 1 carry the choices: the aspect follows the frame size as
    // 400:300, and 96.5 kbit becomes 96500 bits.
    const TKeys job = Job(1);
    for (const auto& [field, value] :
         TKeys{{"vcodec", "mpeg4"}, {"s", "400x300"}, {"aspect", "400:300"}, {"ab", "96500"}, {"vol", "384"}})
        EXPECT_EQ(job.count(field) ? job.at(field) : "(unset)", value) << field;
}

TEST_F(SettingsFormTest, OkRefusesAnInvalidValueKeepsTheDialogOpenAndWritesNothing) {
    Open();
    PickProfile(kIpodMpeg4);
    Paste(C(E::VideoSize), "abc");
    // The focus goes to OK without a leave check; OK checks.
    QTest::mouseClick(Button("btnOk"), Qt::LeftButton);
    // Lets the refusal box show and the focus return to Frame Size before the checks.
    QApplication::processEvents();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Zarvex: Frame Size is not a valid value!"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), C(E::VideoSize));
    EXPECT_EQ(C(E::VideoSize)->currentText(), "abc") << "left to the user to mend";
    // Return presses OK too.
    QTest::keyClick(C(E::VideoSize), Qt::Key_Return);
    // The second press raises the same refusal again, as a second box.
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SettingsText(), kStored);
}

TEST_F(SettingsFormTest, CancelEscapeAndClosingWriteNothingAndCheckNothing) {
    // The three ways out: the Cancel button, Escape in an editor, and closing the window.
    const std::function<void(SettingsFormTest&)> closers[] = {
        [](SettingsFormTest& t) { QTest::mouseClick(t.Button("btnCancel"), Qt::LeftButton); },
        [](SettingsFormTest& t) { QTest::keyClick(t.C(E::VideoSize), Qt::Key_Escape); },
        [](SettingsFormTest& t) { t.dialog->close(); },
    };
    // Each round reopens the same dialog on kStored, changes the volume, types a half-finished
    // size and closes; that unfinished size must raise no box.
    for (const auto& close : closers) {
        Open();
        PickProfile(kIpodMpeg4);
        Pick(C(E::Volume), 1);
        Type(C(E::VideoSize), "320x");
        close(*this);
        QApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_EQ(SettingsText(), kStored);
}

TEST_F(SettingsFormTest, LeavingATypedEditorChecksItAndKeepsTheFocusThere) {
    Open();
    PickProfile(kIpodMpeg4);
    // Each case holds the pasted text, the box that leaving must raise, and the text the editor
    // shows afterwards; 321x241 comes down to the even 320x240 that the box names.
    const struct {
        E Editor;
        const char* Typed;  // pasted
        std::string Box;
        const char* Shown;
    } cases[] = {
        {E::VideoSize, "321x241",
         "Input Error!: Frame Size must be a multiple of 2.\nThe correct value:320x240", "320x240"},
        {E::VideoSize, "abc", "Zarvex: Frame Size is not a valid value!", "640x480"},
        {E::SampleRate, "4", "Zarvex: Audio SampleRate is not a valid value!", "48000"},
        {E::VideoBitRate, "96.5", "Zarvex: Video BitRate is not a valid value!", "512"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const std::size_t before = messages.Boxes().size();
        Paste(C(c.Editor), c.Typed);
        LeaveTo(E::FrameRate);
        ASSERT_EQ(BoxTexts().size(), before + 1);
        EXPECT_EQ(BoxTexts().back(), c.Box);
        EXPECT_EQ(C(c.Editor)->currentText(), c.Shown);
        // The focus goes back to the checked editor, so the next case leaves from there again.
        EXPECT_EQ(QApplication::focusWidget(), C(c.Editor));
    }
    // A valid typed value passes without a word.
    Paste(C(E::AudioBitRate), "96.5");
    LeaveTo(E::FrameRate);
    // Still one box per case: the valid value added none.
    EXPECT_EQ(BoxTexts().size(), std::size(cases));
    EXPECT_EQ(SettingsText(), kStored);
}

}  // namespace
}  // namespace zarvex
