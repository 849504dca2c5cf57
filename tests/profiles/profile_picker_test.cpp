/*
 * Drives TProfilePicker with real Qt widgets: a line edit, an arrow button and a TCatalogueList
 * near the bottom of a 500x600 window, so the list must open upward. The picker reads and writes a
 * settings file in a per-test mkdtemp folder. Start writes that file before BuildCatalogue, so the
 * stored profile name shapes the first build. The tests press rows and widgets with QTest, then
 * check the list's visibility, height and highlight, the ProfileChanged signal, and the FormatCode
 * and FormatName written back.
 */
#include "profiles/profile_picker.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/ini_file.h"
#include "profiles/catalogue_list.h"
#include "profiles/list_height.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// A window with a profile box near its bottom, with room above it for the whole list.
class ProfilePickerTest : public testing::Test {
protected:
    // Every widget is a child of window, the only owner; resetting it in TearDown destroys the
    // picker and the list before their folder is removed.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarvex-picker-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        window = std::make_unique<QWidget>();
        window->resize(500, 600);
        box = new QLineEdit(window.get());
        box->setGeometry(20, 520, 300, 22);
        arrow = new QToolButton(window.get());
        arrow->setGeometry(322, 520, 22, 22);
        elsewhere = new QPushButton(QStringLiteral("elsewhere"), window.get());
        elsewhere->setGeometry(400, 560, 90, 30);
        list = new TCatalogueList(window.get());
        picker = new TProfilePicker(box, arrow, list, window.get());
        picker->SetSettingsFile(folder + "/settings.ini");
    }
    void TearDown() override {
        window.reset();
        fs::remove_all(folder);
    }

    // The settings file is written before BuildCatalogue, because the box's caption shown after
    // the build comes from the stored FormatName.
    void Start(const std::string& settings) {
        std::ofstream(folder + "/settings.ini") << settings;
        window->show();
        picker->BuildCatalogue();
    }
    // A row is hit at its rectangle's vertical centre, with x chosen per press: a small x reaches
    // a group's expander, a larger one its caption.
    QPoint RowPoint(int row, int x) const { return {x, list->RowRect(row).center().y()}; }
    TIniFile Settings() const { return TIniFile(folder + "/settings.ini"); }

    std::string folder;
    std::unique_ptr<QWidget> window;
    QLineEdit* box;
    QToolButton* arrow;
    QPushButton* elsewhere;
    TCatalogueList* list;
    TProfilePicker* picker;
};

constexpr const char* kPspH264 = "PSP H.264/AVC Video (*.mp4)";

TEST_F(ProfilePickerTest, TheArrowDropsTheListUpFromTheBoxWithTheStoredProfileHighlighted) {
    Start(std::string("[lstformat]\n4=0\n[settings]\nFormatName=") + kPspH264 + "\n");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->text().toStdString(), kPspH264);
    EXPECT_EQ(list->height(), 362) << "33 rows after the build";

    box->setText(QStringLiteral("changed"));
    QTest::mouseClick(arrow, Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    // Opened upward: the list keeps the box's x and width, its height is 386, and its bottom meets
    // the box's top at 520, so it starts at 134.
    EXPECT_EQ(list->geometry(), QRect(20, 520 - 386, 300, 386));
    EXPECT_EQ(list->Catalogue().SelectedRow(), 8);
    EXPECT_EQ(box->text().toStdString(), kPspH264) << "the arrow puts the stored caption back";
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());

    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ProfilePickerTest, PressesOpenAndCloseGroupsAndPickAProfile) {
    Start("");
    QSignalSpy changed(picker, &TProfilePicker::ProfileChanged);
    picker->ArrowClicked();
    ASSERT_TRUE(list->isVisible());

    QTest::mouseMove(list->viewport(), RowPoint(3, 60));
    EXPECT_EQ(list->Catalogue().SelectedRow(), 3) << "the highlight follows the pointer";

    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(4, 8));  // the expander of "Sony PSP"
    EXPECT_EQ(list->Catalogue().RowCount(), 33);
    EXPECT_EQ(list->Catalogue().Rows()[5].Info.Code, 400);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(10, 30));  // caption of "Sony PS3"
    EXPECT_EQ(list->Catalogue().RowCount(), 33);
    EXPECT_TRUE(list->isVisible());
    // Pressing a group's caption keeps the list open and stores no profile; the settings file may
    // not even exist yet.
    EXPECT_FALSE(fs::exists(folder + "/settings.ini") && Settings().ValueExists("settings", "FormatCode"));

    // Row 8 is the PSP H.264 profile, code 403. Pressing it closes the list, fills the box, emits
    // ProfileChanged once and writes both FormatCode and FormatName.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(8, 60));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box->text().toStdString(), kPspH264);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 403);
    EXPECT_EQ(Settings().ReadInteger("settings", "FormatCode", 0), 403);
    EXPECT_EQ(Settings().ReadString("settings", "FormatName", ""), kPspH264);

    picker->ArrowClicked();
    // A second press on the Sony PSP expander collapses the group again, taking the list from 33
    // rows to 28.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, RowPoint(4, 8));
    EXPECT_EQ(list->Catalogue().RowCount(), 28);
    EXPECT_EQ(list->height(), 386) << "28 rows after a click";
}

TEST_F(ProfilePickerTest, PressesElsewhereAndLosingTheFocusCloseTheList) {
    Start("");
    picker->ArrowClicked();
    // A press on the list's own scroll bar lands inside the list, so the list stays open.
    QTest::mousePress(list->verticalScrollBar(), Qt::LeftButton);
    EXPECT_TRUE(list->isVisible()) << "the list's own scroll bar";
    QTest::mousePress(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(list->isVisible()) << "a click on the box opens";
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible()) << "and closes";

    // A double click arrives as a click, the double click and its release.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseDClick(box, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible()) << "the double click closes what its first click opened";

    picker->ArrowClicked();
    // Emitting the inactive application state directly is enough to close the list.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace zarvex
