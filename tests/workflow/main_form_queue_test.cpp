// Running the queue through the main window: real conversions of generated clips, the progress
// window's buttons, skipped rows and the after-conversion actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <chrono>
#include <functional>

#include "app/qt_main_thread.h"
#include "engine/component/viroza_vor.h"
#include "main_form_fixture.h"
#include "media_reading.h"
#include "probe/av_probe.h"
#include "test_media.h"
#include "workflow/conversion_runner.h"
#include "workflow/file_list.h"
#include "workflow/probe_source_opener.h"
#include "workflow/progress_form.h"
#include "workflow/run_priority.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

constexpr int kAudioProfile = 2700;  // MP3
constexpr int kVideoProfile = 803;   // AVI, MPEG-4 and MP3

// Opens the main window over real media. Clips are generated in a temporary folder, sources are
// opened through the probe opener, and output goes to an "out" folder under the fixture's folder,
// so each test can check the written files afterwards.
class MainFormQueueTest : public TMainFormFixture {
protected:
    void SetUp() override {
        TMainFormFixture::SetUp();
        // The engine's events reach the window through the event loop, as in the program.
        SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());
        // Copied into the fixture folder during SetUp, so the profile file is there before any
        // test opens its window.
        fs::copy_file(ZARVEX_PROFILE_FILE, folder / "zarvexaudioformat.ini");
        // The video profile is the default. The first test overrides it per case by calling
        // UseProfile again before it opens the window.
        UseProfile(kVideoProfile);
    }
    void TearDown() override {
        TMainFormFixture::TearDown();
        // The hand-over is cleared only after the base TearDown, so the window is torn down while
        // the hand-over it ran with is still installed.
        SetMainThreadHandOver(nullptr);
    }

    fs::path Out() const { return folder / "out"; }
    // Rewrites the whole settings file, so earlier keys such as a priority are dropped. For
    // example, UseProfile(2700) writes OutPutDir pointing at Out() and "FormatCode=2700" under
    // [settings].
    void UseProfile(int code) {
        WriteSettings("[settings]\nOutPutDir=" + Out().string() + "\nFormatCode=" + std::to_string(code) +
                      "\n");
    }
    // Passes the probe opener so the window opens real media, where plain Open() keeps the
    // fixture's fake opener.
    TfrmMain& OpenWithProbe() { return Open(nullptr, &probe); }
    void Add(TfrmMain& main, std::vector<std::string> paths) {
        // The fixture's dialog is primed first, so pressing Add receives these paths as the user's
        // choice.
        dialog.Answer(std::move(paths));
        QTest::mouseClick(main.AddButton(), Qt::LeftButton);
    }
    // Presses Start and waits for the run's end.
    void Convert(TfrmMain& main) {
        QTest::mouseClick(main.StartButton(), Qt::LeftButton);
        // Checked straight after the click, because a run that never started would make the pump
        // below return at once and hide the problem.
        ASSERT_TRUE(main.Runner().Running());
        // Engine events only reach the window while the Qt event loop is pumped, through the
        // hand-over installed in SetUp.
        ASSERT_TRUE(PumpQtUntil([&] { return !main.Runner().Running(); }));
    }
    // Collects each row's progress text in list order. A row that never ran keeps an empty cell.
    std::vector<std::string> ProgressCells(TfrmMain& main) {
        std::vector<std::string> cells;
        for (int row = 0; row < main.FileList().Count(); ++row)
            cells.push_back(main.FileList().Row(row).Progress);
        return cells;
    }
    // A finished run must leave nothing behind: the progress window is hidden, the engine has no
    // task and is not busy, and all four list buttons are enabled again, although Add is disabled
    // during a run.
    static void ExpectIdle(TfrmMain& main) {
        EXPECT_FALSE(main.Runner().ProgressWindow()->isVisible());
        EXPECT_EQ(main.Engine().TaskCount(), 0);
        EXPECT_FALSE(main.Engine().Busy());
        for (QPushButton* b : {main.AddButton(), main.RemoveButton(), main.ClearButton(), main.StartButton()})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }

    testmedia::TTempFolder media;
    TProbeSourceOpener probe;
};

// Runs the same three-row queue once per profile with the middle row unchecked. Only the two
// checked rows convert, so the progress value reads "[2/2]" rather than counting the skipped row.
TEST_F(MainFormQueueTest, ConvertsTheCheckedRowsWithEachProfileAndOpensTheFolderAfterTheLast) {
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    const std::string tone = testmedia::MakeAudioOnly(media.Path("tone.wav"));
    const std::string unchecked = testmedia::MakeAudioOnly(media.Path("skip.wav"));
    struct Case {
        int Profile;
        const char* Ext;
        bool ShutDownBox;
    };
    // The shutdown box is ticked only in the video case, so the expected request count shows it
    // follows the box.
    for (const Case c : {Case{kAudioProfile, ".mp3", false}, Case{kVideoProfile, ".avi", true}}) {
        SCOPED_TRACE(c.Ext);
        UseProfile(c.Profile);
        // Cleared on each pass because the fixture, and its desktop fake, lives across both cases.
        desktop.Opened.clear();
        TfrmMain& main = OpenWithProbe();
        Add(main, {clip, unchecked, tone});
        // Row 1 is skip.wav, since rows follow the Add order: clip, unchecked, tone.
        main.FileList().SetChecked(1, false);

        QTest::mouseClick(main.StartButton(), Qt::LeftButton);
        TfrmProgress* window = main.Runner().ProgressWindow();
        // While running, the progress window must be visible and modal, and Add is disabled. The
        // folder box is ticked by default, which is why Out() is opened at the end.
        ASSERT_TRUE(window && window->isVisible() && window->isModal());
        EXPECT_FALSE(main.AddButton()->isEnabled());
        EXPECT_TRUE(window->OpenFolderBox()->isChecked());
        // Set while the run is still going, before pumping, so the box's state at the run's end
        // decides whether shutdown is requested.
        window->ShutDownBox()->setChecked(c.ShutDownBox);
        ASSERT_TRUE(PumpQtUntil([&] { return !main.Runner().Running(); }));

        EXPECT_EQ(ProgressCells(main), (std::vector<std::string>{"100%", "", "100%"}));
        EXPECT_EQ(window->Value(TfrmProgress::vProgress)->text(), QStringLiteral("[2/2]"));
        EXPECT_EQ(window->Bar()->value(), 100);
        ExpectIdle(main);
        // Out() is opened exactly once, after the last task.
        EXPECT_EQ(desktop.Opened, (std::vector<std::string>{Out().string()}));
        EXPECT_EQ(shutDown.Requests, c.ShutDownBox ? 1 : 0);

        // Each output is named after its source stem plus "_(new)" and the profile's extension.
        // Duration is divided by 1e6, so it is read as microseconds, and about 2 seconds with 0.2
        // of slack is expected. Every output, even the audio-only tone's, has one audio stream.
        for (const char* name : {"bars_(new)", "tone_(new)"}) {
            TAVProbe output;
            const fs::path file = Out() / (std::string(name) + c.Ext);
            ASSERT_TRUE(output.LoadFile(file.string())) << file;
            TFileStreamInfo info;
            output.GetFileStreamInfo(info);
            EXPECT_NEAR(static_cast<double>(info.Duration) / 1e6, 2.0, 0.2) << file;
            EXPECT_EQ(output.AudioStreamCount(), 1) << file;
        }
        EXPECT_FALSE(fs::exists(Out() / (std::string("skip_(new)") + c.Ext)));
        // The form is reset before the output folder is removed, so the next case opens a new
        // window. The shutdown fake's count is reset by hand because it spans both cases.
        form.reset();
        fs::remove_all(Out());
        shutDown.Requests = 0;
    }
}

// The first source is deleted after it was added, so its row exists but cannot be opened. The row
// shows "Cannot open" with the path in its tip, and the second row still converts.
TEST_F(MainFormQueueTest, ARowWhoseSourceWentIsSkippedAndTheOthersConvert) {
    const std::string gone = testmedia::MakeBarsAndTone(media.Path("gone.mp4"));
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    Add(main, {gone, clip});
    fs::remove(gone);

    Convert(main);
    const TFileRow& skipped = main.FileList().Row(0);
    EXPECT_EQ(skipped.Progress, "Cannot open");
    EXPECT_NE(skipped.ProgressTip.find("gone.mp4"), std::string::npos) << skipped.ProgressTip;
    EXPECT_EQ(main.FileList().Row(1).Progress, "100%");
    EXPECT_TRUE(fs::exists(Out() / "bars_(new).avi"));
    // The folder is still opened once, since the failed row is not the last task.
    EXPECT_EQ(desktop.Opened.size(), 1u) << "the last task is the last file";
    ExpectIdle(main);
}

// The row's effects and marks are painted into every frame of its conversion: brightness 0
// blackens the bars and a white text mark drawn after it stays white.
TEST_F(MainFormQueueTest, ARowsEffectsAndMarksArePaintedIntoItsOutput) {
    const std::string clip = testmedia::MakeVideoOnly(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    Add(main, {clip});
    // The record is edited after adding and before Start, so the conversion uses these values.
    TlvFilesRecord& record = main.FileList().Record(0);
    record.Brightness = 0;
    record.MarkText = "ZX";
    record.MarkFont.Name = "DejaVu Sans";
    record.MarkFont.Size = 40;
    record.MarkFont.Bold = true;
    record.MarkFont.Colour = 0xFFFFFF;
    // The text mark is drawn at (100, 60) in white (0xFFFFFF as RGB), bold, at size 40.
    record.MarkTextX = 100;
    record.MarkTextY = 60;

    Convert(main);
    EXPECT_EQ(main.FileList().Row(0).Progress, "100%");
    const std::vector<testmedia::TPicture> pictures =
        testmedia::DecodePictures((Out() / "bars_(new).avi").string());
    // Only the first and last pictures are scanned, which shows the effects hold from the start to
    // the end of the output.
    ASSERT_GE(pictures.size(), 45u);
    for (const testmedia::TPicture& picture : {pictures.front(), pictures.back()}) {
        int black = 0, white = 0;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) {
                black += testmedia::Near(picture.At(x, y), {0, 0, 0});
                white += testmedia::Near(picture.At(x, y), {255, 255, 255});
            }
        // More than nine tenths of the pixels must be near black. For a 320x240 picture that is
        // over 69120 of 76800.
        EXPECT_GT(black, picture.Width * picture.Height * 9 / 10);
        // Over 400 near-white pixels must remain, since the mark is drawn after the brightness and
        // is not darkened by it.
        EXPECT_GT(white, 400) << "the glyphs of ZX";
    }
}

// Settings 0 to 3 map to idle, normal, lower and lowest. Any other value, here 4 and -1, falls
// back to normal.
TEST(RunPriority, FollowsTheStoredSetting) {
    const std::pair<int, TThreadPriority> cases[] = {{0, tpIdle},   {1, tpNormal}, {2, tpLower},
                                                     {3, tpLowest}, {4, tpNormal}, {-1, tpNormal}};
    for (const auto& [setting, priority] : cases)
        EXPECT_EQ(RunPriority(setting), priority) << setting;
}

TEST_F(MainFormQueueTest, StartWithoutAConvertibleRowOpensNoWindow) {
    // Stores priority=3 and no FormatCode. The engine reporting tpLowest later shows the priority
    // is applied even when no row converts.
    WriteSettings("[settings]\nOutPutDir=" + Out().string() + "\npriority=3\n");
    TfrmMain& main = Open();  // the fake opener: sources that exist nowhere
    dialog.Answer({"/m/a.mp4", "/m/b.mp4"});
    QTest::mouseClick(main.AddButton(), Qt::LeftButton);
    ASSERT_TRUE(main.StartButton()->isEnabled());

    // With every row unchecked, Start attempts nothing: no window opens and the cells stay empty.
    main.FileList().UncheckAll();
    QTest::mouseClick(main.StartButton(), Qt::LeftButton);
    EXPECT_EQ(main.Runner().ProgressWindow(), nullptr);
    EXPECT_EQ(ProgressCells(main), (std::vector<std::string>{"", ""}));

    // With the rows checked, each one is attempted and fails to open. No progress window appears,
    // the run is over at once, and Start stays enabled.
    main.FileList().CheckAll();
    main.FileStartAction()->trigger();  // File > Start takes the same way
    EXPECT_EQ(main.Runner().ProgressWindow(), nullptr);
    EXPECT_FALSE(main.Runner().Running());
    EXPECT_EQ(main.Engine().ThreadPriority(), tpLowest);
    EXPECT_EQ(ProgressCells(main), (std::vector<std::string>{"Cannot open", "Cannot open"}));
    EXPECT_TRUE(main.StartButton()->isEnabled());
}

TEST_F(MainFormQueueTest, PauseAndResumeSwapTheirButtonsAndTheRunGoesOn) {
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    Add(main, {clip});
    // StartOutputButton begins a run the same way as Start.
    QTest::mouseClick(main.StartOutputButton(), Qt::LeftButton);
    TfrmProgress* window = main.Runner().ProgressWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->PauseButton()->isEnabled());
    EXPECT_FALSE(window->ResumeButton()->isEnabled());

    // Pause and Resume each disable themselves and enable the other, and the run still reaches
    // 100% after resuming.
    QTest::mouseClick(window->PauseButton(), Qt::LeftButton);
    EXPECT_FALSE(window->PauseButton()->isEnabled());
    EXPECT_TRUE(window->ResumeButton()->isEnabled());
    QTest::mouseClick(window->ResumeButton(), Qt::LeftButton);
    EXPECT_TRUE(window->PauseButton()->isEnabled());
    EXPECT_FALSE(window->ResumeButton()->isEnabled());

    ASSERT_TRUE(PumpQtUntil([&] { return !main.Runner().Running(); }));
    EXPECT_EQ(main.FileList().Row(0).Progress, "100%");
    ExpectIdle(main);
}

TEST_F(MainFormQueueTest, CancelStopsTheTasksClosesTheWindowAndReenablesTheButtons) {
    testmedia::TMediaDescription longer = testmedia::BarsAndToneDescription();
    // Ten-second clips keep the first task running long enough for Cancel to arrive before it
    // ends.
    longer.Seconds = 10;
    const std::string first = testmedia::MakeMedia(longer, media.Path("first.mp4"));
    const std::string second = testmedia::MakeMedia(longer, media.Path("second.mp4"));
    TfrmMain& main = OpenWithProbe();
    Add(main, {first, second});
    QTest::mouseClick(main.StartButton(), Qt::LeftButton);
    TfrmProgress* window = main.Runner().ProgressWindow();
    ASSERT_TRUE(window);
    QTest::mouseClick(window->PauseButton(), Qt::LeftButton);  // Cancel must end a paused run too

    // The window hides at once, but Running is still pumped until it turns false. After a cancel,
    // the folder is not opened, no shutdown is requested and the second output is never written.
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(PumpQtUntil([&] { return !main.Runner().Running(); }));
    ExpectIdle(main);
    EXPECT_NE(main.FileList().Row(1).Progress, "100%");
    EXPECT_FALSE(fs::exists(Out() / "second_(new).avi")) << "the second task never ran";
    EXPECT_TRUE(desktop.Opened.empty());
    EXPECT_EQ(shutDown.Requests, 0);
}

TEST_F(MainFormQueueTest, OutputFolderIsChosenWithBrowsStoredAndOpened) {
    TfrmMain& main = Open();
    // The box is read-only, so Browse is the only way to change the folder.
    ASSERT_TRUE(main.OutputFolderBox()->isReadOnly());
    const std::string chosen = (folder / "chosen").string();

    // The answers are, in order: a folder, "" for a cancelled chooser, the same folder again, and
    // "/".
    folderChooser.Answers = {chosen, "", chosen, "/"};
    QTest::mouseClick(main.BrowseButton(), Qt::LeftButton);
    // The chooser starts at Out() because UseProfile in SetUp stored that folder.
    EXPECT_EQ(folderChooser.Starts.back(), Out().string()) << "the chooser starts at the box's folder";
    EXPECT_EQ(main.OutputFolderBox()->text().toStdString(), chosen);
    EXPECT_NE(SettingsText().find("OutPutDir=" + chosen), std::string::npos);

    QTest::mouseClick(main.BrowseButton(), Qt::LeftButton);  // cancelled
    EXPECT_EQ(main.OutputFolderBox()->text().toStdString(), chosen);

    // The same folder again writes nothing: the hand-edited value stays.
    WriteSettings("[settings]\nOutPutDir=" + (folder / "edited").string() + "\n");
    // The box already shows the chosen folder, so picking it again leaves the hand-edited settings
    // value in place.
    QTest::mouseClick(main.BrowseButton(), Qt::LeftButton);
    EXPECT_NE(SettingsText().find("OutPutDir=" + (folder / "edited").string()), std::string::npos);

    // Open uses the stored folder, "edited", not the box's text.
    QTest::mouseClick(main.OpenButton(), Qt::LeftButton);
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{(folder / "edited").string()}))
        << "Open shows the stored folder";

    QTest::mouseClick(main.BrowseButton(), Qt::LeftButton);  // "/": too short to open
    EXPECT_EQ(main.OutputFolderBox()->text(), QStringLiteral("/"));
    QTest::mouseClick(main.OpenButton(), Qt::LeftButton);
    // Still one entry: opening "/" added nothing.
    EXPECT_EQ(desktop.Opened.size(), 1u);
}

}  // namespace
}  // namespace zarvex
