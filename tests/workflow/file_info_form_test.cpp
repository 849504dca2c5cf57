// The file information window as the main window's pop-up menu opens it.
#include "workflow/file_info_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/path_caption.h"
#include "engine/component/viroza_vor.h"
#include "main_form_fixture.h"
#include "test_media.h"
#include "workflow/file_list.h"
#include "workflow/file_list_view.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// The line edits' object names, spelled exactly as the form names them. The tests use these lists
// to check that every video box, or every sound box, has been emptied.
constexpr const char* kVideoBoxes[] = {"edtFormat", "edtResloution", "edtBitRate", "edtFrameRate",
                                       "edtTotalFrame"};
constexpr const char* kAudioBoxes[] = {"edtAudioForamt", "edtAudioBitRate", "edtSampleRate", "edtChannel"};

class FileInfoFormTest : public TMainFormFixture {
protected:
    // The media are made once and shared by every test in the suite. TearDownTestSuite deletes the
    // folder by resetting the pointer.
    static void SetUpTestSuite() {
        media_ = std::make_unique<testmedia::TTempFolder>();
        withMp3_ = testmedia::MakeBarsAndTone(media_->Path("bars.avi"));
        audioOnly_ = testmedia::MakeAudioOnly(media_->Path("tone.mp3"));
    }
    static void TearDownTestSuite() { media_.reset(); }

    // Adds the paths (the fake opener takes any) and opens the window for the given row.
    TfrmFileInfo& ShowInfo(TfrmMain& main, int row) {
        main.FileListView()->SelectRow(row);
        QMenu* menu = main.ListMenu();
        // Emitting aboutToShow makes the menu update its items as it would before popping up. Only
        // the item captioned exactly "Video Infomation" is then triggered.
        emit menu->aboutToShow();
        for (QAction* item : menu->actions())
            if (item->text() == "Video Infomation") {
                EXPECT_TRUE(item->isEnabled());
                item->trigger();
            }
        TfrmFileInfo* window = main.FileInfoWindow();
        // Throws rather than dereferencing a null pointer, so a missing window fails the test
        // instead of crashing it.
        if (!window) throw std::runtime_error("no file information window");
        return *window;
    }
    static QString Box(const TfrmFileInfo& window, const char* name) {
        return window.findChild<QLineEdit*>(name)->text();
    }
    static QLabel* Label(const TfrmFileInfo& window, const char* name) {
        return window.findChild<QLabel*>(name);
    }

    static inline std::unique_ptr<testmedia::TTempFolder> media_;
    static inline std::string withMp3_, audioOnly_;
};

TEST_F(FileInfoFormTest, EachShowingDescribesTheSelectedFileAndLeavesNothingOfTheLast) {
    TfrmMain& main = Open();
    // The third path does not exist but is still added, since the fake opener accepts any path;
    // the last section of the test relies on it.
    dialog.Answer({withMp3_, audioOnly_, "/m/gone.avi"});
    QTest::mouseClick(main.AddButton(), Qt::LeftButton);
    ASSERT_EQ(main.FileList().Count(), 3);

    TfrmFileInfo& window = ShowInfo(main, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.windowTitle(), "File infomation");
    EXPECT_EQ(window.size(), QSize(420, 460));
    EXPECT_EQ(Label(window, "lblSourceName")->text().toStdString(),
              ShortPathCaption(withMp3_, TPathCaption::FileInformation));
    EXPECT_TRUE(Label(window, "lblFileLength")->text().endsWith(" Second"));
    EXPECT_EQ(Box(window, "edtFormat"), "avi");
    EXPECT_EQ(Box(window, "edtResloution"), "320x240");
    EXPECT_EQ(Box(window, "edtFrameRate"), "25");
    EXPECT_EQ(Box(window, "edtAudioForamt"), "mp3");
    EXPECT_EQ(Box(window, "edtSampleRate"), "44100");
    EXPECT_EQ(Box(window, "edtChannel"), "1");
    // While the window is showing, reading the file leaves exactly one engine task open.
    EXPECT_EQ(window.Engine().TaskCount(), 1);

    // "&Ok" closes the window and the task's input with it.
    QTest::mouseClick(window.findChild<QPushButton*>("btn1"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Engine().TaskCount(), 0);

    // Sound only: the video boxes of the file before are emptied.
    EXPECT_EQ(&ShowInfo(main, 1), &window) << "created once";
    for (const char* box : kVideoBoxes)
        EXPECT_EQ(Box(window, box), "") << box;
    EXPECT_EQ(Box(window, "edtAudioForamt"), "mp3");
    window.reject();  // the title bar's close button
    EXPECT_EQ(window.Engine().TaskCount(), 0);

    // A file that no longer opens: every value is emptied and the reason logged.
    ShowInfo(main, 0);
    main.LogMemo()->clear();
    ShowInfo(main, 2);
    EXPECT_EQ(Label(window, "lblSourceName")->text(), "");
    EXPECT_EQ(Label(window, "lblFileLength")->text(), "");
    for (const char* box : kVideoBoxes)
        EXPECT_EQ(Box(window, box), "") << box;
    for (const char* box : kAudioBoxes)
        EXPECT_EQ(Box(window, box), "") << box;
    EXPECT_FALSE(main.LogMemo()->toPlainText().isEmpty());
    window.accept();
}

TEST_F(FileInfoFormTest, LongNamesAreShortenedPast45Characters) {
    // Copies of a clip whose paths are 45 and 46 characters long.
    testmedia::TTempFolder names;
    std::vector<std::string> paths;
    for (const std::size_t length : {45u, 46u}) {
        const std::string stem = names.Path("");
        // stem + 5 < length leaves room for at least two 'n' characters between the folder path
        // and ".mp3".
        ASSERT_LT(stem.size() + 5, length) << "the temporary folder's path is too long for this test";
        // stem, plus (length − stem − 4) letters, plus the four characters of ".mp3" adds up to
        // exactly length. So the paths are 45 and 46 characters long.
        const std::string path = stem + std::string(length - stem.size() - 4, 'n') + ".mp3";
        fs::copy_file(audioOnly_, path);
        paths.push_back(path);
    }
    TfrmMain& main = Open();
    dialog.Answer(paths);
    QTest::mouseClick(main.AddButton(), Qt::LeftButton);

    TfrmFileInfo& window = ShowInfo(main, 0);
    EXPECT_EQ(Label(window, "lblSourceName")->text().toStdString(), paths[0]);
    window.accept();
    ShowInfo(main, 1);
    // The 45-character path is shown whole. The 46-character one shows its first 40 characters,
    // "..", the extension and two trailing spaces.
    EXPECT_EQ(Label(window, "lblSourceName")->text().toStdString(),
              paths[1].substr(0, 40) + ".." + ".mp3" + "  ");
    QLabel* name = Label(window, "lblSourceName");
    EXPECT_GE(name->width(), name->sizeHint().width()) << "the shortened name is not cut further";
    // The tooltip keeps the full path even when the caption is shortened.
    EXPECT_EQ(Label(window, "lblSourceName")->toolTip().toStdString(), paths[1]);
    window.accept();
}

TEST_F(FileInfoFormTest, WithoutAFileTheWindowOpensEmpty) {
    // Built directly rather than through the main window's menu, and shown for an empty record.
    TfrmFileInfo window(nullptr, nullptr);
    window.ShowFile({});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Label(window, "lblSourceName")->text(), "");
    EXPECT_EQ(Label(window, "lblFileLength")->text(), "");
    window.accept();
}

}  // namespace
}  // namespace zarvex
