/*
 * Tests the main window's start-up, menus and closing. First show must apply stored settings
 * (theme, volume, mute, output folder, profile and format list) without writing the settings file,
 * while picking a profile, choosing a skin, changing the format list or closing with Yes do store
 * values. Each test writes the settings text it needs, then opens the window through the fixture,
 * whose message, desktop and loader fakes record what the window asked for. Further tests cover
 * the exit question, the Help item's two paths and a library load failure that is logged while
 * start-up goes on.
 */
#include "workflow/main_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <filesystem>

#include "core/app_paths.h"
#include "core/ini_file.h"
#include "engine/services/ffmpeg_loader.h"
#include "main_form_fixture.h"
#include "profiles/catalogue_list.h"
#include "workflow/guide_form.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

class MainFormTest : public TMainFormFixture {
protected:
    // Finds the top-level "&Help" menu by its text and returns its first action. If there is none,
    // it records a failure and returns null.
    static QAction* HelpItem(TfrmMain& main) {
        for (QAction* menu : main.menuBar()->actions())
            if (menu->text() == "&Help") return menu->menu()->actions().at(0);
        ADD_FAILURE() << "no Help menu";
        return nullptr;
    }
};

// With no settings file, the window shows theme 0, the default folder, volume 0 on a bar up to 128
// and format code 1.
TEST_F(MainFormTest, FirstShowWithoutSettingsUsesTheDefaults) {
    TfrmMain& main = Open();
    EXPECT_EQ(main.CurrentTheme(), 0);
    EXPECT_EQ(main.OutputFolderBox()->text().toStdString(), DefaultOutputFolder());
    EXPECT_EQ(main.VolumeBar()->value(), 0);
    EXPECT_EQ(main.VolumeBar()->maximum(), 128);
    EXPECT_FALSE(main.MuteBox()->isChecked());
    EXPECT_EQ(main.FormatCode(), 1);
    EXPECT_EQ(main.windowTitle().toStdString(), "Zarvex Video to Audio Converter 3.300 ");
    EXPECT_FALSE(fs::exists(settingsFile)) << "showing the window must not write settings";
}

TEST_F(MainFormTest, FirstShowAppliesStoredSettings) {
    WriteSettings("[settings]\nskinIndex=3\nvolume=200\nmute=1\nOutPutDir=/srv/out\nFormatCode=2201\n");
    TfrmMain& main = Open();
    EXPECT_EQ(main.CurrentTheme(), 3);
    // The stored 200 exceeds 128, so the bar falls back to 64.
    EXPECT_EQ(main.VolumeBar()->value(), 64) << "a volume outside 0..128 shows as 64";
    EXPECT_TRUE(main.MuteBox()->isChecked());
    EXPECT_EQ(main.OutputFolderBox()->text(), "/srv/out");
    EXPECT_EQ(main.FormatCode(), 2201);
}

TEST_F(MainFormTest, FirstShowFillsTheProfilePickerAndTheHiddenFormatList) {
    const std::string stored =
        "[settings]\nFormatName=DVD - PAL MPEG-2 Moive (*.mpg)\nFormatCode=2201\nOutPutFormat=3\n"
        "[lstformat]\n22=0\n";
    WriteSettings(stored);
    TfrmMain& main = Open();
    EXPECT_EQ(main.ProfileBox()->text(), "DVD - PAL MPEG-2 Moive (*.mpg)");
    // The catalogue has 30 rows, and the stored profile's row, 24, is selected while the list
    // stays hidden.
    EXPECT_EQ(main.CatalogueList()->Catalogue().RowCount(), 30);
    EXPECT_EQ(main.CatalogueList()->Catalogue().SelectedRow(), 24);
    EXPECT_FALSE(main.CatalogueList()->isVisible());
    for (QWidget* box :
         {static_cast<QWidget*>(main.ProfileBox()), static_cast<QWidget*>(main.OutputFolderBox())})
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(246, 247, 248));

    QComboBox* formats = main.HiddenFormatList();
    EXPECT_FALSE(formats->isVisible());
    ASSERT_EQ(formats->count(), 6);
    EXPECT_EQ(formats->currentText(), "MP3 MPEG Layer-3 Audio (*.mp3)");
    EXPECT_EQ(formats->maxVisibleItems(), 6);
    // The file is compared in full, so restoring any value must not rewrite it, while changing the
    // format list writes its index at once.
    EXPECT_EQ(SettingsText(), stored) << "restoring writes nothing";
    formats->setCurrentIndex(5);
    EXPECT_EQ(TIniFile(settingsFile).ReadInteger("settings", "OutPutFormat", -1), 5);
}

TEST_F(MainFormTest, AProfilePickedFromTheDropUpListBecomesCurrent) {
    TfrmMain& main = Open();
    TCatalogueList* list = main.CatalogueList();
    QTest::mouseClick(main.ProfileArrow(), Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    const QPoint boxTop = main.ProfileBox()->mapTo(list->parentWidget(), QPoint(0, 0));
    // The list opens above the box: its bottom edge sits one pixel above the box's top, at the
    // same x and with the same width.
    EXPECT_EQ(list->geometry().bottom() + 1, boxTop.y());
    EXPECT_EQ(list->x(), boxTop.x());
    EXPECT_EQ(list->width(), main.ProfileBox()->width());

    // Each press lands at a row's vertical centre, so the row is scrolled into view first. A press
    // at x 8 on row 22 expands its group, and a press at x 60 on row 24 picks the profile.
    const auto press = [list](int row, int x) {
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(x, list->RowRect(row).center().y()));
    };
    list->ScrollToRow(22);
    press(22, 8);  // expands "DVD Video"
    list->ScrollToRow(24);
    press(24, 60);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(main.FormatCode(), 2201);
    EXPECT_EQ(main.ProfileBox()->text(), "DVD - PAL MPEG-2 Moive (*.mpg)");

    // Closing asks the exit question, and Yes lets the window close and write FormatCode and one
    // flag for each of the 28 groups. Only group 22, the one expanded above, reads false.
    messages.Answer(TMsgResult::Yes);
    ASSERT_TRUE(main.close());
    const TIniFile settings(settingsFile);
    EXPECT_EQ(settings.ReadInteger("settings", "FormatCode", 0), 2201);
    for (int group = 0; group < 28; ++group)
        EXPECT_EQ(settings.ReadBool("lstformat", std::to_string(group), false), group != 22) << group;
}

TEST_F(MainFormTest, SkinMenuChecksTheStoredThemeAndIgnoresUnknownIndexes) {
    // Index 9 is unknown, so theme 0 is used but no item is checked, unlike the no-settings case,
    // where item 0 is checked.
    const struct {
        const char* Settings;
        int Theme;    // theme in use after start
        int Checked;  // item checked when the menu opens, -1 for none
    } cases[] = {
        {"", 0, 0},
        {"[settings]\nskinIndex=5\n", 5, 5},
        {"[settings]\nskinIndex=9\n", 0, -1},
    };
    for (const auto& c : cases) {
        WriteSettings(c.Settings);
        TfrmMain& main = Open();
        // The signal is emitted by hand because the items are checked when the menu is about to
        // show.
        emit main.SkinMenu()->aboutToShow();
        EXPECT_EQ(main.CurrentTheme(), c.Theme) << c.Settings;
        for (int theme = 0; theme < ThemeCount; ++theme)
            EXPECT_EQ(main.SkinAction(theme)->isChecked(), theme == c.Checked) << c.Settings << theme;
    }
}

TEST_F(MainFormTest, ChoosingASkinStoresItAndChoosingTheCheckedOneDoesNothing) {
    WriteSettings("[settings]\nskinIndex=2\n");
    TfrmMain& main = Open();
    emit main.SkinMenu()->aboutToShow();

    // Choosing the already checked skin leaves the settings text exactly as written.
    main.SkinAction(2)->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.SkinAction(2)->isChecked());
    EXPECT_EQ(SettingsText(), "[settings]\nskinIndex=2\n");

    // Another skin becomes the current theme, is stored as skinIndex and is the only item left
    // checked.
    main.SkinAction(6)->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.CurrentTheme(), 6);
    EXPECT_EQ(TIniFile(settingsFile).ReadInteger("settings", "skinIndex", -1), 6);
    for (int theme = 0; theme < ThemeCount; ++theme)
        EXPECT_EQ(main.SkinAction(theme)->isChecked(), theme == 6);
}

TEST_F(MainFormTest, ExitQuestionNoKeepsTheWindowYesCloses) {
    TfrmMain& main = Open();
    main.LogMemo()->appendPlainText("kept");
    // No keeps the window and its log text, and exactly one question box is shown.
    messages.Answer(TMsgResult::No);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.LogMemo()->toPlainText(), "kept");
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Title, "Warning");
    EXPECT_EQ(messages.Boxes()[0].Text, "Do you really want to exit?");
    EXPECT_EQ(messages.Boxes()[0].Icon, TMsgIcon::Question);
    EXPECT_EQ(messages.Boxes()[0].Buttons, TMsgButtons::YesNo);

    messages.Answer(TMsgResult::Yes);
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
}

TEST_F(MainFormTest, CloseWithoutAskingSkipsTheQuestion) {
    TfrmMain& main = Open();
    // Closes without showing any message box.
    main.CloseWithoutAsking();
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(MainFormTest, HelpShowsTheShippedGuideUnlessAHelpAddressIsSet) {
    // The guide is looked up under the fixture folder.
    const fs::path guide = folder / "guide" / "user-guide.md";
    TfrmMain& main = Open();
    QAction* help = HelpItem(main);
    ASSERT_EQ(help->text(), "&Help");
    // While the file is missing, Help shows an error naming the path and no guide window.
    help->trigger();
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Text, "Cannot open the user guide " + guide.string() + ".");
    EXPECT_FALSE(main.GuideWindow()->isVisible());

    fs::create_directories(guide.parent_path());
    std::ofstream(guide) << "# Zarvex guide\n\n## Adding files\n\nPress **Add**.\n";
    // Once the Markdown exists, it is shown rendered, so "**Add**" reads as "Add", in a non-modal
    // window, and nothing goes to the desktop.
    help->trigger();
    ASSERT_TRUE(main.GuideWindow()->isVisible());
    EXPECT_FALSE(main.GuideWindow()->isModal());
    const QString shown = main.GuideWindow()->Browser()->toPlainText();
    EXPECT_TRUE(shown.contains("Adding files") && shown.contains("Press Add.")) << shown.toStdString();
    EXPECT_TRUE(desktop.Opened.empty());

    // The form is reset so the next Open builds a new window that reads the help setting. With it
    // set, the address goes to the desktop and no guide window is created.
    form.reset();
    WriteSettings("[settings]\nhelpUrl=https://help.example/zarvex\n");
    HelpItem(Open())->trigger();
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{"https://help.example/zarvex"}));
    EXPECT_EQ(form->GuideWindow(), nullptr);
}

TEST_F(MainFormTest, LibraryLoadFailureGoesToTheLogAndStartUpGoesOn) {
    std::vector<TLibraryItem> table = DefaultLibraryTable();
    for (TLibraryItem& item : table)
        if (item.Index == liAVFormat) item.RuntimeMajor = [] { return 58; };
    TFFmpegLoader loader(table);

    TfrmMain& main = Open(&loader);
    EXPECT_TRUE(main.isVisible());
    const std::string log = main.LogMemo()->toPlainText().toStdString();
    // The window still shows, and the hidden log holds exactly the loader's last error.
    EXPECT_EQ(log, loader.LastError());
    EXPECT_EQ(log.rfind("Load library libavformat.so.", 0), 0u) << log;
    EXPECT_FALSE(main.LogMemo()->isVisible());
}

}  // namespace
}  // namespace zarvex
