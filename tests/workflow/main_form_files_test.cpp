// The main window's file list: adding, removing and clearing through the tool-bar, the menus and
// drops, with the enabling rules of the menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "core/ini_file.h"
#include "core/time_text.h"
#include "editing_test_support.h"
#include "engine/component/viroza_vor.h"
#include "engine/services/ffmpeg_loader.h"
#include "main_form_fixture.h"
#include "test_media.h"
#include "workflow/arrow_spin_box.h"
#include "workflow/crop_form.h"
#include "workflow/engine_source_opener.h"
#include "workflow/file_columns.h"
#include "workflow/file_list.h"
#include "workflow/file_list_view.h"
#include "workflow/trim_form.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// Adds helpers that drive the window as a user does: the scripted dialog is loaded before a click,
// and menus are read through their aboutToShow signal instead of being shown.
class MainFormFilesTest : public TMainFormFixture {
protected:
    void SetUp() override {
        TMainFormFixture::SetUp();
        // Output names are made at Add, in this folder (created on demand).
        WriteSettings("[settings]\nOutPutDir=" + (folder / "out").string() + "\n");
    }

    // Adds the paths through the "&Add" button and the open dialog.
    void AddThroughButton(TfrmMain& main, std::vector<std::string> paths) {
        // The answer has to be queued before the click, because the click opens the dialog and
        // takes the next scripted answer. With no answer queued the dialog reads as a cancel, as
        // the first test's cancelled click shows.
        dialog.Answer(std::move(paths));
        QTest::mouseClick(main.AddButton(), Qt::LeftButton);
    }
    // Collects one column's cell text for every row in list order, so a whole column can be
    // compared with one vector.
    static std::vector<std::string> Column(TfrmMain& main, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < main.FileList().Count(); ++row)
            texts.push_back(CellText(main.FileList().Row(row), column));
        return texts;
    }
    // Caption -> enabled, for the menu's items as they are once it opens.
    static std::map<std::string, bool> Opened(QMenu* menu) {
        // Emitting aboutToShow runs the code that sets the items' enabled state without popping
        // the menu up.
        emit menu->aboutToShow();
        std::map<std::string, bool> items;
        for (QAction* item : menu->actions())
            if (!item->isSeparator()) items[item->text().toStdString()] = item->isEnabled();
        return items;
    }
    static QAction* Item(QMenu* menu, const char* caption) {
        for (QAction* item : menu->actions())
            if (item->text() == QString::fromUtf8(caption)) return item;
        // A missing caption is recorded as a non-fatal failure that names it, so the test goes on
        // to report its other checks.
        ADD_FAILURE() << caption;
        return nullptr;
    }
};

TEST_F(MainFormFilesTest, AddingFromTheDialogFillsTheListAndEnablesRemoveClearAndStart) {
    TfrmMain& main = Open();
    // With an empty list only Add and Edit can be used; Remove, Clear and Start wait for rows.
    EXPECT_TRUE(main.AddButton()->isEnabled());
    EXPECT_TRUE(main.EditButton()->isEnabled());
    EXPECT_FALSE(main.RemoveButton()->isEnabled());
    EXPECT_FALSE(main.ClearButton()->isEnabled());
    EXPECT_FALSE(main.StartButton()->isEnabled());

    QTest::mouseClick(main.AddButton(), Qt::LeftButton);  // cancelled
    // The dialog counts as shown even though it returned nothing, and a cancel adds no row.
    EXPECT_EQ(dialog.Shown(), 1);
    EXPECT_EQ(main.FileList().Count(), 0);
    EXPECT_FALSE(main.RemoveButton()->isEnabled());

    // b.avi gets a scripted duration. a.mp4 has none, so its length below comes from the fake
    // opener.
    fakeOpener.Durations["/m/b.avi"] = 59'900'000;
    // notes.avi fails to open with this message, so it is dropped from the add.
    fakeOpener.Broken["/m/notes.avi"] = "Invalid data found when processing input";
    // Five paths give two rows. The repeated a.mp4 goes in once, the fixture folder adds no file,
    // and the broken notes.avi is skipped.
    AddThroughButton(main, {"/m/a.mp4", "/m/a.mp4", folder.string(), "/m/notes.avi", "/m/b.avi"});
    EXPECT_EQ(Column(main, fcSource), (std::vector<std::string>{"/m/a.mp4", "/m/b.avi"}));
    // 59'900'000 is shown as 59, so the length column drops the fraction rather than rounding up.
    EXPECT_EQ(Column(main, fcLength), (std::vector<std::string>{"2", "59"}));
    // The destination is the source's stem plus _(new), with the profile's extension rather than
    // the source's: b.avi becomes b_(new).mp4.
    EXPECT_EQ(Column(main, fcDestination), (std::vector<std::string>{"a_(new).mp4", "b_(new).mp4"}));
    // Every added row starts checked.
    EXPECT_EQ(main.FileList().CheckedRows(), (std::vector<int>{0, 1}));
    // TargetFile holds the full path inside OutPutDir, while the column shows only the file name.
    EXPECT_EQ(main.FileList().Row(1).Record.TargetFile, (folder / "out" / "b_(new).mp4").string());
    EXPECT_EQ(main.FileListView()->SelectedRow(), 0);
    EXPECT_TRUE(main.RemoveButton()->isEnabled());
    EXPECT_TRUE(main.ClearButton()->isEnabled());
    EXPECT_TRUE(main.StartButton()->isEnabled());
    EXPECT_TRUE(main.StartOutputButton()->isEnabled());
    EXPECT_TRUE(messages.Boxes().empty()) << "skipped files are not reported";

    main.FileListView()->SelectRow(1);
    // b.avi is already listed and is skipped, but B.avi differs only in case and is added, so
    // duplicates are matched by exact path.
    AddThroughButton(main, {"/m/b.avi", "/m/B.avi"});
    EXPECT_EQ(Column(main, fcSource), (std::vector<std::string>{"/m/a.mp4", "/m/b.avi", "/m/B.avi"}));
    EXPECT_EQ(main.FileListView()->SelectedRow(), 0) << "every Add selects the first row";
}

TEST_F(MainFormFilesTest, AddProbesTheSourcesAndNamesTheirOutputForTheCurrentProfile) {
    testmedia::TTempFolder media;
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    const std::string text = testmedia::MakeTextFile(media.Path("not_video.avi"));
    // The profile file gives format 2201 the extension mpg, and the settings choose that format
    // and its zoom. The output is therefore named bars_(new).mpg with ZoomMode full.
    std::ofstream(folder / "zarvexaudioformat.ini") << "[formatInfo2201]\nFileExt=mpg\n";
    WriteSettings("[settings]\nOutPutDir=" + (folder / "out").string() +
                  "\nFormatCode=2201\n[formatInfo2201]\nparazoom=full\n");
    TVIrozaVOR engine;  // sources are opened the way a conversion opens them
    TEngineSourceOpener opener(engine);
    TfrmMain& main = Open(nullptr, &opener);

    // The text file fails the real probe and is skipped without a box, which leaves the clip as
    // the only row.
    AddThroughButton(main, {text, clip});
    ASSERT_EQ(main.FileList().Count(), 1);
    const TFileRow& row = main.FileList().Row(0);
    EXPECT_EQ(row.Record.SourceFile, clip);
    EXPECT_EQ(row.Record.ItemIndex, 1);
    EXPECT_EQ(row.Record.ZoomMode, "full");
    EXPECT_EQ(row.Record.TargetFile, (folder / "out" / "bars_(new).mpg").string());
    EXPECT_EQ(CellText(row, fcLength), "2");
    EXPECT_EQ(CellText(row, fcTrimmedLength), "2");
    EXPECT_EQ(CellText(row, fcDestination), "bars_(new).mpg");
    EXPECT_TRUE(fs::is_directory(folder / "out"));
}

TEST_F(MainFormFilesTest, AddDoesNothingWhenTheEngineLibrariesDoNotLoad) {
    std::vector<TLibraryItem> table = DefaultLibraryTable();
    for (TLibraryItem& item : table)
        if (item.Index == liAVCodec) item.RuntimeMajor = [] { return 58; };
    TFFmpegLoader loader(table);
    TfrmMain& main = Open(&loader);
    // Cleared so that the log can be compared with the loader's error alone.
    main.LogMemo()->clear();

    AddThroughButton(main, {"/m/a.mp4"});
    EXPECT_EQ(dialog.Shown(), 0);
    EXPECT_EQ(main.FileList().Count(), 0);
    EXPECT_EQ(main.LogMemo()->toPlainText().toStdString(), loader.LastError());
}

TEST_F(MainFormFilesTest, RemoveSelectsTheRowInItsPlaceAndClearEmptiesTheList) {
    TfrmMain& main = Open();
    AddThroughButton(main, {"/m/a.mp4", "/m/b.mp4", "/m/c.mp4", "/m/d.mp4"});
    TFileListView* view = main.FileListView();

    view->SelectRow(1);
    // After row 1 is removed the selection stays at index 1, where c.mp4 now sits.
    QTest::mouseClick(main.RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(Column(main, fcSource), (std::vector<std::string>{"/m/a.mp4", "/m/c.mp4", "/m/d.mp4"}));
    EXPECT_EQ(view->SelectedRow(), 1) << "the former third row";

    view->SelectRow(2);
    // The File menu's &Remove takes the same path as the tool-bar button.
    Item(main.FileMenu(), "&Remove")->trigger();
    EXPECT_EQ(Column(main, fcSource), (std::vector<std::string>{"/m/a.mp4", "/m/c.mp4"}));
    EXPECT_EQ(view->SelectedRow(), 1) << "the new last row";

    view->clearSelection();
    QTest::mouseClick(main.RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(main.FileList().Count(), 2) << "nothing selected, nothing removed";

    QTest::mouseClick(main.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(main.FileList().Count(), 0);
    // The view's model is checked as well, so the list and the view stay in step.
    EXPECT_EQ(view->model()->rowCount(), 0);
    QTest::mouseClick(main.ClearButton(), Qt::LeftButton);  // an empty list stays as it is
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(MainFormFilesTest, ColumnsGetTheirWidthsBackOnlyWhenTheListGetsItsFirstRow) {
    TfrmMain& main = Open();
    QHeaderView* header = main.FileListView()->header();
    AddThroughButton(main, {"/m/a.mp4"});
    // The user's width for the first column must survive further Adds.
    header->resizeSection(0, 300);
    AddThroughButton(main, {"/m/b.mp4"});
    EXPECT_EQ(header->sectionSize(0), 300) << "a list with rows keeps the user's widths";

    // Clearing empties the list, so the next Add is again a first row and restores the widths.
    Item(main.ListMenu(), "Clear")->trigger();
    AddThroughButton(main, {"/m/c.mp4"});
    // Back to the designed widths, or wider where this platform's font needs it for the caption.
    for (int column = 0; column < FileColumnCount; ++column)
        EXPECT_EQ(header->sectionSize(column),
                  std::max(FileColumns()[column].Width, header->sectionSizeHint(column)))
            << column;
}

TEST_F(MainFormFilesTest, MenusOfferRowCommandsOnlyForASelectedRow) {
    TfrmMain& main = Open();
    using Items = std::map<std::string, bool>;
    // With no rows only Add is enabled in the pop-up. The Crop, Trim and effects items are
    // disabled as well.
    const Items emptyPopup{
        {"&Crop", false}, {"&Trim", false},           {"&Video Effect && Water Mark", false},
        {"Add", true},    {"Remove", false},          {"Clear", false},
        {"Start", false}, {"Video Infomation", false}};
    EXPECT_EQ(Opened(main.ListMenu()), emptyPopup);

    // Add selects the first row, so every row command becomes enabled.
    AddThroughButton(main, {"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"});
    Items selectedPopup = emptyPopup;
    selectedPopup["Remove"] = selectedPopup["Clear"] = selectedPopup["Start"] = true;
    selectedPopup["Video Infomation"] = selectedPopup["&Video Effect && Water Mark"] = true;
    selectedPopup["&Crop"] = selectedPopup["&Trim"] = true;
    EXPECT_EQ(Opened(main.ListMenu()), selectedPopup);
    const Items selectedEdit{
        {"&Crop", true},      {"&Trim", true},        {"&Video Effect && Water Mark", true},
        {"&Check All", true}, {"&Uncheck All", true}, {"&Reverse Check", true},
        {"C&heck", true},     {"U&ncheck", true}};
    // The Edit menu has no list commands. With a row selected, all of its items are enabled, the
    // check commands included.
    EXPECT_EQ(Opened(main.EditMenu()), selectedEdit);

    // Uncheck All and then Check on row 1 leave only row 1 checked. Reverse Check then flips every
    // row and gives rows 0 and 2, so it acts on the whole list, not on the selection.
    Item(main.EditMenu(), "&Uncheck All")->trigger();
    main.FileListView()->SelectRow(1);
    Item(main.EditMenu(), "C&heck")->trigger();
    EXPECT_EQ(main.FileList().CheckedRows(), (std::vector<int>{1}));
    Item(main.EditMenu(), "&Reverse Check")->trigger();
    EXPECT_EQ(main.FileList().CheckedRows(), (std::vector<int>{0, 2}));

    main.FileListView()->clearSelection();
    // Clearing the selection returns the pop-up to its empty-list state, even though rows remain.
    EXPECT_EQ(Opened(main.ListMenu()), emptyPopup);
    for (const auto& [caption, enabled] : Opened(main.EditMenu()))
        EXPECT_FALSE(enabled) << caption;
    // With nothing selected the effects item is disabled but still visible.
    EXPECT_TRUE(Item(main.EditMenu(), "&Video Effect && Water Mark")->isVisible());
}

// Works a modal window once it shows (its player pumps events before it does); a window that never
// shows fails the test, and whatever runs modally then is closed so that nothing waits for ever.
void WhenShown(const std::function<QWidget*()>& window, const std::function<void()>& work, int tries = 600) {
    // Each try waits 50 ms and arms the next, so 600 tries give the window about 30 seconds to
    // appear. The timer must be armed before the trigger, because the trigger blocks inside the
    // modal window's loop.
    QTimer::singleShot(50, [=] {
        QWidget* shown = window();
        // work runs inside the modal loop, so its final click ends that loop and lets the blocked
        // trigger return.
        if (shown && shown->isVisible()) return work();
        if (tries > 0) return WhenShown(window, work, tries - 1);
        ADD_FAILURE() << "the editing window is not showing";
        // Closing the active modal window ends its loop, so the blocked trigger returns and the
        // test can finish.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
}

TEST_F(MainFormFilesTest, TrimAndCropEditTheRowAndItsToolTipShowsWhatTheySet) {
    test::TQtHandOverScope handOver;
    testmedia::TTempFolder media;
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));  // 320 x 240, 2 s
    TfrmMain& main = Open();
    AddThroughButton(main, {clip});
    // With the selection cleared, Trim works on the first row and selects it, as checked below.
    main.FileListView()->clearSelection();
    const auto tip = [&](int column) {
        return main.FileListView()->model()->index(0, column).data(Qt::ToolTipRole).toString().toStdString();
    };
    // The row has no trim yet, so the trimmed-length cell has no tool tip.
    EXPECT_EQ(tip(fcTrimmedLength), "");

    // Modal: the window is worked once it runs.
    WhenShown([&] { return main.TrimWindow(); },
              [&] {
                  TfrmTrim* trim = main.TrimWindow();
                  // Waits until playback passes 300'000 so that the start set next lies past the
                  // beginning.
                  EXPECT_TRUE(PumpQtUntil([&] { return trim->Player().CurrentPosition() > 300'000; }));
                  trim->PauseButton()->click();
                  trim->SetStartButton()->click();
                  trim->OkButton()->click();
              });
    // The trigger blocks until the trim window closes, and WhenShown's timer works the window
    // meanwhile.
    Item(main.EditMenu(), "&Trim")->trigger();
    EXPECT_EQ(main.FileListView()->SelectedRow(), 0) << "none selected: the first row";
    const std::int64_t start = main.FileList().Record(0).TrimStart;
    EXPECT_GT(start, 300'000);
    // The tip gives the start through TimeTextMs and the kept length in whole seconds from
    // TrimmedSeconds.
    EXPECT_EQ(tip(fcTrimmedLength), "Trim: from " + TimeTextMs(start) + ", " +
                                        std::to_string(main.FileList().Row(0).TrimmedSeconds) + " s kept");

    WhenShown([&] { return main.CropWindow(); },
              [&] {
                  TfrmCrop* crop = main.CropWindow();
                  crop->UpBox()->stepBy(10);
                  crop->OkButton()->click();
              });
    Item(main.ListMenu(), "&Crop")->trigger();
    // 10 of the picture's 251 preview lines of 240: even(Round(9.56)) = 10.
    EXPECT_EQ(main.FileList().Record(0).CropTop, 10);
    // The source cell's tip holds the path, then one line for each edit, with the trim line before
    // the crop line.
    EXPECT_NE(tip(fcSource).find(clip + "\nTrim: from "), std::string::npos) << tip(fcSource);
    EXPECT_NE(tip(fcSource).find("\nCrop: top 10, left 0, bottom 0, right 0 pixels"), std::string::npos)
        << tip(fcSource);
}

TEST_F(MainFormFilesTest, TheEditButtonAndARightClickOpenThePopUpMenu) {
    TfrmMain& main = Open();
    QMenu* menu = main.ListMenu();
    QTest::mouseClick(main.EditButton(), Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    // The Edit button pops the menu at its bottom-left corner, in screen coordinates.
    EXPECT_EQ(menu->pos(), main.EditButton()->mapToGlobal(QPoint(0, main.EditButton()->height())));
    menu->hide();

    QWidget* viewport = main.FileListView()->viewport();
    const QPoint at(60, 30);
    // A mouse context-menu event at a viewport point opens the same menu at that point.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &click);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), viewport->mapToGlobal(at));
    menu->hide();
}

TEST_F(MainFormFilesTest, DroppedFilesAndFoldersAreAddedLikeChosenOnes) {
    const fs::path clips = folder / "clips";
    fs::create_directories(clips);
    // The folder holds two media names, one with an upper-case extension, and a text file that
    // must not be taken.
    for (const char* name : {"b.mkv", "a.MP4", "readme.txt"})
        std::ofstream(clips / name) << "x";
    TfrmMain& main = Open();
    // b.mkv is listed before the drop, so the folder's copy of it is skipped as a duplicate.
    AddThroughButton(main, {(clips / "b.mkv").string()});

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/z.avi")),
                  QUrl::fromLocalFile(QString::fromStdString(clips.string()))});
    QWidget* viewport = main.FileListView()->viewport();
    const QPoint at = viewport->rect().center();
    // A drag-enter is sent first, as in a real drag, and then the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(main.FileList().Count(), 1) << "the files are added once the drop is over";
    // Processing events runs the add that the drop queued.
    QCoreApplication::processEvents();
    // Dropped paths go in in drop order. The folder adds only a.MP4, because b.mkv is already
    // listed and readme.txt is not taken.
    EXPECT_EQ(Column(main, fcSource),
              (std::vector<std::string>{(clips / "b.mkv").string(), "/m/z.avi", (clips / "a.MP4").string()}));
    EXPECT_EQ(dialog.Shown(), 1) << "a drop opens no dialog";
}

// What a file manager passes on the command line (the desktop entry's %F) goes in as a drop does.
TEST_F(MainFormFilesTest, PathsGivenAtStartAreAddedLikeADrop) {
    const fs::path clips = folder / "clips";
    fs::create_directories(clips);
    for (const char* name : {"b.mkv", "a.MP4", "readme.txt"})
        std::ofstream(clips / name) << "x";
    fakeOpener.Broken["/m/notes.avi"] = "Invalid data found when processing input";
    TfrmMain& main = Open();
    // AddPaths adds at once, with no event processing. The folder's files follow the single file
    // with a.MP4 before b.mkv, and the broken notes.avi is skipped without a box.
    main.AddPaths({"/m/z.avi", "/m/notes.avi", clips.string()});
    EXPECT_EQ(Column(main, fcSource),
              (std::vector<std::string>{"/m/z.avi", (clips / "a.MP4").string(), (clips / "b.mkv").string()}));
    EXPECT_TRUE(main.StartButton()->isEnabled());
    EXPECT_EQ(dialog.Shown(), 0);
    EXPECT_TRUE(messages.Boxes().empty());
}

// An output folder that cannot be made is replaced by the default one when the files are named;
// the box then shows the folder they really go to.
TEST_F(MainFormFilesTest, TheFolderBoxShowsTheFallbackFolderAfterItsWarning) {
    // HOME is saved and redirected so that the fallback folder is made inside the test folder.
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    setenv("HOME", (folder / "home").c_str(), 1);
    std::ofstream(folder / "file") << "x";
    // OutPutDir lies below a regular file, so it cannot be created.
    WriteSettings("[settings]\nOutPutDir=" + (folder / "file" / "out").string() + "\n");
    TfrmMain& main = Open();
    AddThroughButton(main, {"/m/a.mp4"});
    // Exactly one warning box is shown for the whole Add.
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Title, "Warning");
    // The box shows the fallback under HOME, not the folder that was set.
    EXPECT_EQ(main.OutputFolderBox()->text().toStdString(), (folder / "home" / "videoconverter").string());
    setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace zarvex
