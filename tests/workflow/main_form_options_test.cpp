// The option editors in the main window: reloaded with the profile, stored before a Start, and
// the settings dialog opened from the tool-bar.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/ini_file.h"
#include "main_form_fixture.h"
#include "profiles/catalogue.h"
#include "profiles/catalogue_list.h"
#include "profiles/option_editors.h"
#include "profiles/profile_picker.h"
#include "profiles/settings_form.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// Profile code picked in these tests. Its group's code is a hundredth of it, 27, which is how
// PickProfile finds the group.
constexpr int kMp3Audio = 2700;

class MainFormOptionsTest : public TMainFormFixture {
protected:
    void SetUp() override {
        TMainFormFixture::SetUp();
        // The real profile catalogue is copied next to the settings, so captions, groups and
        // option defaults come from it.
        fs::copy_file(ZARVEX_PROFILE_FILE, folder / "zarvexaudioformat.ini");
    }
    // Finds an editor by object name. A missing one is a non-fatal failure and gives nullptr.
    static QComboBox* Combo(QWidget* in, const char* name) {
        auto* combo = in->findChild<QComboBox*>(QString::fromLatin1(name));
        EXPECT_NE(combo, nullptr) << name;
        return combo;
    }
    // Opens a picker's list with its arrow and presses the profile's row, expanding its group
    // first when it is collapsed.
    static void PickProfile(QToolButton* arrow, TCatalogueList* list, int code) {
        // The arrow opens the list. A press on a profile row picks it, and the list must close
        // afterwards.
        QTest::mouseClick(arrow, Qt::LeftButton);
        ASSERT_TRUE(list->isVisible());
        const auto press = [list](int row, int x) {
            // The row is scrolled into view first, so that the press lands on it.
            list->ScrollToRow(row);
            QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                              QPoint(x, list->RowRect(row).center().y()));
        };
        const auto rowOf = [list](auto matches) {
            const auto& rows = list->Catalogue().Rows();
            const auto found = std::find_if(rows.begin(), rows.end(), matches);
            return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
        };
        // A group's code is the profile code / 100: 2700 gives group 27, and profile 1 gives group
        // 0.
        const int group =
            rowOf([code](const TCatalogueRow& r) { return r.Info.IsGroup && r.Info.Code == code / 100; });
        ASSERT_GE(group, 0);
        // A press at x = 8 on a collapsed group expands it; the later press at x = 60 lands on the
        // profile row.
        if (list->Catalogue().Rows()[static_cast<std::size_t>(group)].Info.Collapsed) press(group, 8);
        const int row =
            rowOf([code](const TCatalogueRow& r) { return r.Info.IsProfile && r.Info.Code == code; });
        ASSERT_GE(row, 0) << code;
        press(row, 60);
        EXPECT_FALSE(list->isVisible());
    }
    // Dereferences the caption lookup, so the code must be a known profile.
    static std::string Caption(int code) { return std::string(*ProfileCaption(code)); }
    // "&Settings", with the dialog worked by act once it is open.
    void RunSettings(TfrmMain& main, std::function<void(TfrmSettings&)> act) {
        bool acted = false;
        // A zero-delay timer runs once the dialog's modal loop is running, because click() below
        // does not return until the dialog closes.
        QTimer::singleShot(0, &main, [&] {
            TfrmSettings* dialog = main.SettingsWindow();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isVisible());
            acted = true;
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();  // a failed step must not leave it open
        });
        main.SettingsButton()->click();
        // acted stays false if the timer found no visible dialog, so a Settings button that opens
        // nothing fails the test.
        EXPECT_TRUE(acted);
    }
    std::vector<std::string> ChoiceKeys(int code) const {
        // Keys in the profile's section of the settings file; an empty result means no choice was
        // stored for that profile.
        return TIniFile(settingsFile).ReadSection(ProfileSection(code));
    }
};

TEST_F(MainFormOptionsTest, TheEditorsFollowTheCurrentProfileAndBrowsingStoresNoChoice) {
    TfrmMain& main = Open();
    QWidget* panel = main.OptionEditors();
    // A fresh settings file starts on profile 1, with h264, an enabled frame size and Letter Box
    // zoom.
    EXPECT_EQ(main.FormatCode(), 1);
    EXPECT_EQ(Combo(panel, "cmbVideoEncoder")->currentText(), "h264");
    EXPECT_TRUE(Combo(panel, "cmbVideoSize")->isEnabled());
    EXPECT_EQ(Combo(panel, "cmbZoom")->currentText(), "Letter Box");

    PickProfile(main.ProfileArrow(), main.CatalogueList(), kMp3Audio);
    EXPECT_EQ(main.FormatCode(), kMp3Audio);
    // An audio profile disables the frame-size editor.
    EXPECT_FALSE(Combo(panel, "cmbVideoSize")->isEnabled());
    EXPECT_EQ(Combo(panel, "cmbAudioEncoder")->currentText(), "mp3");
    PickProfile(main.ProfileArrow(), main.CatalogueList(), 1);
    EXPECT_TRUE(Combo(panel, "cmbVideoSize")->isEnabled());
    // Both profiles were visited, yet neither section gained any key.
    for (const int code : {1, kMp3Audio})
        EXPECT_TRUE(ChoiceKeys(code).empty()) << "browsing profiles stores no choice";
}

// The frame size is stored when its editor is left; a Start from the menu, the picker's arrow and
// the window's close button take no focus from it, and still its typed text is not lost.
TEST_F(MainFormOptionsTest, ATypedFrameSizeIsStoredWhenTheEditorIsNeverLeft) {
    // Three ways to end the typing without leaving the editor: a Start from the File menu, picking
    // another profile, and closing the window after a Yes to the exit question.
    const std::function<void(TfrmMain&)> ends[] = {
        [](TfrmMain& main) { main.FileStartAction()->trigger(); },
        [](TfrmMain& main) { PickProfile(main.ProfileArrow(), main.CatalogueList(), kMp3Audio); },
        [this](TfrmMain& main) {
            messages.Answer(TMsgResult::Yes);
            EXPECT_TRUE(main.close());
        },
    };
    for (const auto& end : ends) {
        // The settings file is removed in each round, so each check sees only what that round
        // stored.
        fs::remove(settingsFile);
        TfrmMain& main = Open();
        QComboBox* size = Combo(main.OptionEditors(), "cmbVideoSize");
        // The editor gets focus as a mouse click would give it, and the typed text then replaces
        // the whole current size.
        size->setFocus(Qt::MouseFocusReason);
        size->lineEdit()->selectAll();
        QTest::keyClicks(size, "400x300");
        end(main);
        const TIniFile settings(settingsFile);
        EXPECT_EQ(settings.ReadString(ProfileSection(1), "paraVideoSize", ""), "400x300");
        // iVideoSize is expected to be -1 beside the typed size.
        EXPECT_EQ(settings.ReadInteger(ProfileSection(1), "iVideoSize", 0), -1);
        // The window is destroyed before the next round opens a new one.
        form.reset();
    }
    EXPECT_EQ(messages.Boxes().size(), 1u) << "only the exit question";
}

TEST_F(MainFormOptionsTest, TheSettingsDialogsOkBecomesTheMainWindowsProfileAndCancelWritesNothing) {
    TfrmMain& main = Open();
    // The group states are written before the snapshot is taken, so the text already holds them
    // and the comparison sees only what the dialog wrote.
    main.ProfilePicker()->StoreGroupStates();
    const std::string before = SettingsText();
    RunSettings(main, [](TfrmSettings& dialog) {
        Combo(&dialog, "cmbVolume")->setCurrentIndex(5);
        dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_EQ(SettingsText(), before) << "Cancel writes nothing";

    RunSettings(main, [](TfrmSettings& dialog) {
        // The dialog has its own picker, found by object name, and it is driven the same way as
        // the main window's picker.
        PickProfile(dialog.findChild<QToolButton*>(QStringLiteral("imgbtn1")),
                    dialog.findChild<TCatalogueList*>(QStringLiteral("lst1")), kMp3Audio);
        QComboBox* volume = Combo(&dialog, "cmbVolume");
        volume->setCurrentIndex(5);  // 150%
        dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    // OK carries the dialog's profile and volume into the main window's editors and into the
    // settings.
    EXPECT_EQ(main.FormatCode(), kMp3Audio);
    EXPECT_EQ(main.ProfileBox()->text().toStdString(), Caption(kMp3Audio));
    EXPECT_EQ(Combo(main.OptionEditors(), "cmbVolume")->currentIndex(), 5);
    const TIniFile settings(settingsFile);
    EXPECT_EQ(settings.ReadString(ProfileSection(kMp3Audio), "paraVolume", ""), "384");
    EXPECT_FALSE(settings.ValueExists(ProfileSection(kMp3Audio), "paraVideoSize"))
        << "an audio profile stores no frame size";
    EXPECT_TRUE(messages.Boxes().empty());
}

}  // namespace
}  // namespace zarvex
