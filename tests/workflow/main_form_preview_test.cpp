// The main window's "Preview" group playing generated clips: its buttons and labels through play,
// pause, stop and the end of a file, seeking, volume and mute, snapshots from the preview and from
// the progress window, and the work priority reaching the conversion's worker threads.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "app/qt_main_thread.h"
#include "core/app_paths.h"
#include "core/ini_file.h"
#include "main_form_fixture.h"
#include "player/ro_vivera.h"
#include "test_media.h"
#include "workflow/conversion_runner.h"
#include "workflow/file_list.h"
#include "workflow/file_list_view.h"
#include "workflow/preference_form.h"
#include "workflow/preview_image.h"
#include "workflow/preview_panel.h"
#include "workflow/probe_source_opener.h"
#include "workflow/progress_form.h"
#include "workflow/seek_bar.h"
#include "workflow/watermark_form.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

// Expected enabled states for Play, Pause, Stop, Snapshot and the seek bar; unnamed fields are
// false, so a stopped panel enables Play only.
const TPreviewControls kStopped{.Play = true};
const TPreviewControls kPlaying{
    .Play = false, .Pause = true, .Stop = true, .Snapshot = true, .SeekBar = true};
// Paused differs from playing only in that Play and Pause swap.
const TPreviewControls kPaused{.Play = true, .Pause = false, .Stop = true, .Snapshot = true, .SeekBar = true};

// Width, height and bits per pixel from a BMP file's header.
struct TBmpHeader {
    int Width = 0, Height = 0, Bits = 0;
    bool operator==(const TBmpHeader&) const = default;
};
TBmpHeader ReadBmpHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The first 30 bytes cover the file header and the info header up to the bit count.
    unsigned char h[30] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // A non-BMP file, or a short read, leaves the all-zero header, which no expected size matches.
    if (h[0] != 'B' || h[1] != 'M') return {};
    const auto le32 = [&](int at) { return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24; };
    // Width is at offset 18, height at 22 and bits per pixel at 28. The height is made absolute
    // because a negative height marks rows stored top-down.
    return {le32(18), std::abs(le32(22)), h[28] | h[29] << 8};
}

// Whether the picture shows the generated bars of one second, sampled at each bar's middle.
bool ShowsTheBars(const QImage& picture) {
    // Any of the first three seconds may be on screen, so each second's colours are tried, and one
    // full match is enough.
    for (int second = 0; second < 3; ++second) {
        bool all = true;
        for (int bar = 0; bar < testmedia::BarCount && all; ++bar) {
            // The middle of bar b out of n lies at (2b + 1) / 2n of the width, on the middle line.
            // For 8 bars in a 320-pixel width, bar 0 is sampled at x = 20 and bar 7 at x = 300.
            const int x = (2 * bar + 1) * picture.width() / (2 * testmedia::BarCount);
            const QColor seen = picture.pixelColor(x, picture.height() / 2);
            const testmedia::TRgb want = testmedia::BarColour(bar, second);
            // A tolerance of 40 per channel leaves room for compression and scaling.
            all = std::abs(seen.red() - want.R) < 40 && std::abs(seen.green() - want.G) < 40 &&
                  std::abs(seen.blue() - want.B) < 40;
        }
        if (all) return true;
    }
    return false;
}

// A missing folder gives an empty set, so a case that expects no files passes when nothing was
// made.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

// The nice values of this process's threads, read from /proc (field 19 of each thread's stat).
std::vector<int> ThreadNiceValues() {
    std::vector<int> values;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A thread that ended between the listing and the read gives an empty read and is skipped.
        if (stat.find(')') == std::string::npos) continue;  // the thread has just ended
        // The thread's name, in parentheses, may contain spaces, so the fields are split after the
        // last ')'. Skipping ") " starts the stream at field 3, the state.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        // Fields are counted from 3 up to 19, the nice value, which is the only one kept.
        for (int i = 3; i <= 19 && fields >> field; ++i)
            if (i == 19) values.push_back(std::stoi(field));
    }
    return values;
}

class MainFormPreviewTest : public TMainFormFixture {
protected:
    void SetUp() override {
        TMainFormFixture::SetUp();
        // The player's events reach the window through the event loop, as in the program.
        SetMainThreadHandOver(std::make_shared<TQtMainThreadHandOver>());
        // HOME is saved so that TearDown can restore it, or unset it if there was none.
        if (const char* home = std::getenv("HOME")) savedHome_ = home;
        setenv("HOME", (folder / "home").c_str(), 1);  // the default snapshot folder goes there
    }
    void TearDown() override {
        // The fixture's teardown destroys the window first, while the hand-over is still
        // installed, and only then is the hand-over removed.
        TMainFormFixture::TearDown();
        SetMainThreadHandOver(nullptr);
        if (savedHome_)
            setenv("HOME", savedHome_->c_str(), 1);
        else
            unsetenv("HOME");
    }

    fs::path Snaps() const { return folder / "snaps"; }
    // These tests need real probing, so the window gets the probe opener instead of the fake one.
    TfrmMain& OpenWithProbe() { return Open(nullptr, &probe); }
    void Add(TfrmMain& main, std::vector<std::string> paths) {
        dialog.Answer(std::move(paths));
        QTest::mouseClick(main.AddButton(), Qt::LeftButton);
    }
    static TPreviewControls Shown(const TPreviewPanel& p) {
        return {p.PlayButton()->isEnabled(), p.PauseButton()->isEnabled(), p.StopButton()->isEnabled(),
                p.SnapshotButton()->isEnabled(), p.SeekBar()->isEnabled()};
    }
    static void ExpectStopped(const TPreviewPanel& p) {
        EXPECT_EQ(Shown(p), kStopped);
        EXPECT_TRUE(p.State().Stopped());
        EXPECT_EQ(p.TimeLabel()->text(), "00:00:00");
        EXPECT_EQ(p.DurationLabel()->text(), "00:00:00");
        EXPECT_EQ(p.SeekBar()->value(), 0);
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static std::string Log(TfrmMain& main) { return main.LogMemo()->toPlainText().toStdString(); }
    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        // Searching again from at + 1 also counts overlapping occurrences.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    // Plays the clip and pauses once a picture is on screen.
    TPreviewPanel& PlayPaused(TfrmMain& main, const std::string& clip) {
        Add(main, {clip});
        TPreviewPanel& p = *main.Preview();
        Click(p.PlayButton());
        // Pausing only after the player has shown a frame makes sure a picture is on screen for
        // snapshots and seeks.
        EXPECT_TRUE(PumpQtUntil([&] { return p.Player().Statistics().Shown > 0; }));
        Click(p.PauseButton());
        return p;
    }

    testmedia::TTempFolder media;
    TProbeSourceOpener probe;
    std::optional<std::string> savedHome_;
};

TEST_F(MainFormPreviewTest, ButtonsAndLabelsThroughPlayPausePlayStopAndTheEndOfTheFile) {
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    Add(main, {clip});
    TPreviewPanel& p = *main.Preview();
    // A file that was just added is not opened yet.
    ExpectStopped(p);

    Click(p.PlayButton());
    EXPECT_EQ(Shown(p), kPlaying);
    EXPECT_EQ(p.Player().FileName(), clip);
    // The duration label uses a shorter h:mm:ss form than the time label's 00:00:00 at rest.
    EXPECT_EQ(p.DurationLabel()->text(), "0:00:02");
    EXPECT_EQ(Count(Log(main), "duration: 2."), 1u) << "the selected file is opened once: " << Log(main);
    EXPECT_NE(Log(main).find(", frame size: 320x240"), std::string::npos);
    EXPECT_NE(Log(main).find("bars.mp4"), std::string::npos) << "the file's description";
    EXPECT_TRUE(p.SeekBar()->ThumbVisible());
    // The bar has one step per pixel of its width.
    EXPECT_EQ(p.SeekBar()->maximum(), p.SeekBar()->width());
    ASSERT_TRUE(PumpQtUntil([&] { return p.TimeLabel()->text() != "00:00:00"; }));
    EXPECT_EQ(p.TimeLabel()->text().size(), 12) << "hh:mm:ss.mmm";

    Click(p.PauseButton());
    EXPECT_EQ(Shown(p), kPaused);
    EXPECT_TRUE(p.State().Paused());
    // The panel's state changes at once, but the player reaches psPause only later, hence the
    // wait.
    EXPECT_TRUE(PumpQtUntil([&] { return p.Player().State() == psPause; }));
    Click(p.PlayButton());
    EXPECT_EQ(Shown(p), kPlaying);
    EXPECT_TRUE(PumpQtUntil([&] { return p.Player().State() == psResume; }));
    EXPECT_EQ(Count(Log(main), "duration: "), 1u) << "resumed, not opened again";

    Click(p.StopButton());
    ExpectStopped(p);
    EXPECT_EQ(p.Player().State(), psStop);

    // Played to its end: rewound, paused, shown as stopped; Play opens the file again.
    Click(p.PlayButton());
    // Waits for the 2 s clip to end, after which the panel shows stopped.
    ASSERT_TRUE(PumpQtUntil([&] { return p.State().Stopped(); }));
    ExpectStopped(p);
    EXPECT_EQ(p.Player().State(), psPause);
    Click(p.PlayButton());
    EXPECT_EQ(Shown(p), kPlaying);
    // Three opens in all: the first Play, the Play after Stop and the Play after the end.
    EXPECT_EQ(Count(Log(main), "duration: "), 3u);
    Click(p.StopButton());
    ExpectStopped(p);
}

TEST_F(MainFormPreviewTest, AReleaseOverTheSeekBarSeeksToItsShareOfTheLength) {
    testmedia::TMediaDescription longer = testmedia::BarsAndToneDescription();
    // Eight seconds, so that a seek to three quarters lands well past the start.
    longer.Seconds = 8;
    const std::string clip = testmedia::MakeMedia(longer, media.Path("long.mp4"));
    TfrmMain& main = OpenWithProbe();
    TPreviewPanel& p = PlayPaused(main, clip);
    TSeekBar& bar = *p.SeekBar();
    std::vector<int> positions;
    // Seek requests are recorded to show that one click sends exactly one.
    QObject::connect(&bar, &TSeekBar::SeekRequested, [&](int position) { positions.push_back(position); });

    // A click at three quarters of the bar: 6 of the 8 seconds, once.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() * 3 / 4, bar.height() / 2));
    ASSERT_TRUE(PumpQtUntil([&] { return !positions.empty(); }));
    // Events still queued are processed, so that a second request would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(positions.size(), 1u);
    Click(p.PlayButton());
    // The seek is observed through playback after resuming. The threshold sits below the 6 s
    // target.
    ASSERT_TRUE(PumpQtUntil([&] { return p.Player().CurrentPosition() >= 4'000'000; }))
        << p.Player().CurrentPosition();
    EXPECT_EQ(Shown(p), kPlaying);
    Click(p.StopButton());
}

TEST_F(MainFormPreviewTest, PlayOnAnEmptyListAddsAndPlaysTheFirstFileAndAFailedOpenStaysStopped) {
    const std::string first = testmedia::MakeBarsAndTone(media.Path("first.mp4"));
    const std::string second = testmedia::MakeAudioOnly(media.Path("second.wav"));
    TfrmMain& main = OpenWithProbe();
    TPreviewPanel& p = *main.Preview();

    // On an empty list Play opens the add dialog; with no scripted answer it adds nothing.
    Click(p.PlayButton());  // the add dialog answers nothing: nothing plays
    ExpectStopped(p);
    dialog.Answer({first, second});
    // Both files are added and the first one plays.
    Click(p.PlayButton());
    EXPECT_EQ(main.FileList().Count(), 2);
    EXPECT_EQ(p.Player().FileName(), first);
    EXPECT_EQ(Shown(p), kPlaying);

    // Removing rows stops the preview.
    main.FileListView()->SelectRow(1);
    Click(main.RemoveButton());
    ExpectStopped(p);
    EXPECT_EQ(p.Player().State(), psStop);

    // A double click plays the selected row; a file gone since it was added is not played.
    fs::remove(first);
    main.FileListView()->SelectRow(0);
    emit main.FileListView()->RowDoubleClicked(0);
    ExpectStopped(p);
    // The player's error reaches the log unchanged.
    const std::string error = p.Player().LastError();
    EXPECT_FALSE(error.empty());
    EXPECT_NE(Log(main).find(error), std::string::npos) << Log(main);

    // Clearing the list stops a preview too.
    Add(main, {second});
    main.FileListView()->SelectRow(1);
    Click(p.PlayButton());
    EXPECT_EQ(p.Player().FileName(), second);
    // An audio-only file still plays and reports its 2 s length.
    EXPECT_EQ(p.DurationLabel()->text(), "0:00:02");
    EXPECT_EQ(Shown(p), kPlaying);
    Click(main.ClearButton());
    ExpectStopped(p);
    EXPECT_EQ(p.Player().State(), psStop);
}

TEST_F(MainFormPreviewTest, TheEffectsWindowOpensOnlyAfterThePreviewStopped) {
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    Add(main, {clip});
    TPreviewPanel& p = *main.Preview();
    Click(p.PlayButton());
    ASSERT_EQ(Shown(p), kPlaying);
    // The stops pump events while they wait: the window is looked for until its own preview plays
    // (its player's Open is not to be interrupted by a Cancel no user could click meanwhile).
    bool stoppedFirst = false;
    // Polls every 10 ms while the trigger below blocks in the effects window's modal loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmWaterMark* window = main.WaterMarkWindow();
        if (!window || !window->isVisible()) return;
        auto* pause = window->findChild<QWidget*>(QStringLiteral("spdBtnPause"));
        // The window's own pause button becomes enabled once its preview plays. From then on a
        // Cancel no longer interrupts its Open.
        if (!pause || !pause->isEnabled()) return;
        poll.stop();
        // Checked at that moment: the main preview must already be stopped, both in the panel and
        // in the player.
        stoppedFirst = p.State().Stopped() && p.Player().State() == psStop;
        window->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    poll.start(10);
    // && is Qt's escaped ampersand, so this finds the menu's effects item.
    for (QAction* item : main.EditMenu()->actions())
        if (item->text() == "&Video Effect && Water Mark") item->trigger();
    EXPECT_TRUE(stoppedFirst);
    ExpectStopped(p);
}

TEST_F(MainFormPreviewTest, StoredVolumeAndMuteReachThePlayerWithoutBeingWrittenBack) {
    const struct {
        const char* Stored;
        int Volume;
        bool Mute;
    } cases[] = {{"volume=200\nmute=1\n", 64, true}, {"volume=0\n", 0, false}, {"", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        const std::string stored = std::string("[settings]\n") + c.Stored;
        WriteSettings(stored);
        TfrmMain& main = Open();
        EXPECT_EQ(main.VolumeBar()->value(), c.Volume);
        EXPECT_EQ(main.Preview()->Player().AudioVolume(), c.Volume);
        EXPECT_EQ(main.MuteBox()->isChecked(), c.Mute);
        EXPECT_EQ(main.Preview()->Player().Mute(), c.Mute);
        // The file text is unchanged byte for byte, so opening reads these values without writing
        // them back.
        EXPECT_EQ(SettingsText(), stored);
        // Each case opens a new window against its own settings.
        form.reset();
    }

    // A release on the slider stores its place; a click on "Mute" stores and applies it.
    TfrmMain& main = Open();
    QSlider& volume = *main.VolumeBar();
    // A click two pixels from the right end moves the slider. The value is stored on release, so
    // it is read back after the events are processed.
    QTest::mouseClick(&volume, Qt::LeftButton, {}, QPoint(volume.width() - 2, volume.height() / 2));
    QCoreApplication::processEvents();
    ASSERT_GT(volume.value(), 0);
    EXPECT_EQ(main.Preview()->Player().AudioVolume(), volume.value());
    EXPECT_EQ(TIniFile(settingsFile).ReadInteger("settings", "volume", -1), volume.value());
    Click(main.MuteBox());
    EXPECT_TRUE(main.Preview()->Player().Mute());
    EXPECT_EQ(TIniFile(settingsFile).ReadInteger("settings", "mute", -1), 1);
}

TEST_F(MainFormPreviewTest, SnapshotFlagsChooseTheFilesAndTheFolderOpens) {
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    TPreviewPanel& p = *main.Preview();
    // With nothing opened, a snapshot saves nothing and opens no folder.
    p.Snapshot();  // nothing open: nothing saved
    EXPECT_TRUE(desktop.Opened.empty());
    PlayPaused(main, clip);
    // Expected headers: the full picture at the clip's 320 x 240 and the small one at 243 x 171,
    // both 24 bits.
    const TBmpHeader full{320, 240, 24}, small{243, 171, 24};
    // Settings lines and the files they must produce. With no flags all four files are made, and
    // each other case turns off formats or sizes.
    const struct {
        const char* Flags;
        std::set<std::string> Files;
    } cases[] = {
        {"", {"Snapshot_full.bmp", "Snapshot_small.bmp", "Snapshot_full.jpg", "Snapshot_small.jpg"}},
        {"snapBmp=0\nsnapJpg=1\n", {"Snapshot_full.jpg", "Snapshot_small.jpg"}},
        {"snapSmallSize=0\nsnapJpg=0\n", {"Snapshot_full.bmp"}},
        {"snapFullSize=2\njpgCmp=0\n", {"Snapshot_small.bmp", "Snapshot_small.jpg"}},
        {"snapFullSize=0\nsnapSmallSize=0\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flags);
        fs::remove_all(Snaps());
        desktop.Opened.clear();
        // The settings are rewritten before each click, and each snapshot reads them afresh, as
        // the different file sets show.
        WriteSettings("[settings]\nSnapOutPutDir=" + Snaps().string() + "\n" + c.Flags);
        Click(p.SnapshotButton());
        EXPECT_EQ(FileNames(Snaps()), c.Files);
        // The folder is opened, with a trailing slash, even when no file is made.
        EXPECT_EQ(desktop.Opened, (std::vector<std::string>{Snaps().string() + "/"}));
        if (c.Files.contains("Snapshot_full.bmp")) {
            EXPECT_EQ(ReadBmpHeader(Snaps() / "Snapshot_full.bmp"), full);
            EXPECT_TRUE(
                ShowsTheBars(QImage(QString::fromStdString((Snaps() / "Snapshot_full.bmp").string()))));
        }
        if (c.Files.contains("Snapshot_small.bmp")) {
            EXPECT_EQ(ReadBmpHeader(Snaps() / "Snapshot_small.bmp"), small);
            EXPECT_TRUE(
                ShowsTheBars(QImage(QString::fromStdString((Snaps() / "Snapshot_small.bmp").string()))));
        }
        // JPEG sizes are not checked, only that the file loads as an image.
        for (const char* jpeg : {"Snapshot_full.jpg", "Snapshot_small.jpg"}) {
            if (c.Files.contains(jpeg)) {
                EXPECT_FALSE(QImage(QString::fromStdString((Snaps() / jpeg).string())).isNull()) << jpeg;
            }
        }
    }
    // No case raises a warning or error box.
    EXPECT_TRUE(messages.Boxes().empty());
    Click(p.StopButton());
}

TEST_F(MainFormPreviewTest, AnUncreatableFolderWarnsAndAFileThatCannotBeWrittenStopsTheSnapshot) {
    const std::string clip = testmedia::MakeBarsAndTone(media.Path("bars.mp4"));
    TfrmMain& main = OpenWithProbe();
    TPreviewPanel& p = PlayPaused(main, clip);

    // A folder below a regular file cannot be made: the default folder takes its place for good.
    std::ofstream(folder / "afile") << "not a folder";
    const std::string bad = (folder / "afile" / "sub").string();
    // DefaultOutputFolder lies under the HOME set in SetUp.
    const std::string fallback = DefaultOutputFolder();
    WriteSettings("[settings]\nSnapOutPutDir=" + bad + "\nsnapJpg=0\n");
    Click(p.SnapshotButton());
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].Title, "Warning");
    EXPECT_EQ(messages.Boxes()[0].Text, "Cannot create output directory:" + bad +
                                            ".It will create default directory " + fallback + "!");
    // The fallback replaces the bad folder in the settings.
    EXPECT_EQ(TIniFile(settingsFile).ReadString("settings", "SnapOutPutDir", ""), fallback);
    // snapJpg=0 limits this snapshot to the two BMPs.
    EXPECT_EQ(FileNames(fallback), (std::set<std::string>{"Snapshot_full.bmp", "Snapshot_small.bmp"}));
    EXPECT_EQ(desktop.Opened, (std::vector<std::string>{fallback + "/"}));

    // A folder in the place of the small BMP: an error naming it, nothing after it, no folder opened.
    fs::remove_all(Snaps());
    // A folder with the small BMP's name makes that file impossible to write.
    fs::create_directories(Snaps() / "Snapshot_small.bmp");
    desktop.Opened.clear();
    WriteSettings("[settings]\nSnapOutPutDir=" + Snaps().string() + "\n");
    Click(p.SnapshotButton());
    ASSERT_EQ(messages.Boxes().size(), 2u);
    EXPECT_EQ(messages.Boxes()[1].Title, "Error");
    EXPECT_NE(messages.Boxes()[1].Text.find((Snaps() / "Snapshot_small.bmp").string()), std::string::npos);
    // The full BMP was written before the failure, and no JPEG was written after it.
    EXPECT_EQ(FileNames(Snaps()), (std::set<std::string>{"Snapshot_full.bmp", "Snapshot_small.bmp"}));
    EXPECT_TRUE(fs::is_directory(Snaps() / "Snapshot_small.bmp"));
    EXPECT_TRUE(desktop.Opened.empty());
    Click(p.StopButton());
}

// Work priority "Idle" chosen in the preferences; a conversion started while the preview plays stops
// it, its worker thread runs at nice 19, and the progress window's snapshot saves the conversion's
// picture without opening the folder (nothing before the first picture).
TEST_F(MainFormPreviewTest, ConversionStopsThePreviewRunsAtThePriorityAndSavesItsOwnSnapshot) {
    testmedia::TMediaDescription longer = testmedia::BarsAndToneDescription();
    // Forty seconds keeps the conversion running through every check below.
    longer.Seconds = 40;
    const std::string clip = testmedia::MakeMedia(longer, media.Path("long.mp4"));
    // The real catalogue supplies format 803, which the settings choose.
    fs::copy_file(ZARVEX_PROFILE_FILE, folder / "zarvexaudioformat.ini");
    WriteSettings("[settings]\nOutPutDir=" + (folder / "out").string() +
                  "\nFormatCode=803\nSnapOutPutDir=" + Snaps().string() + "\n");
    TfrmMain& main = OpenWithProbe();
    // The preference dialog is modal, so a zero-delay timer works it inside its loop while the
    // trigger blocks.
    QTimer::singleShot(0, &main, [&main] {
        auto* preferences = main.findChild<TfrmPreference*>();
        ASSERT_NE(preferences, nullptr);
        auto* group = preferences->findChild<QGroupBox*>(QStringLiteral("rdGrpPriority"));
        group->findChildren<QRadioButton*>()[0]->click();  // "Idle"
        preferences->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    MenuItem(main, "&Preference")->trigger();
    // Idle is stored as priority 0.
    EXPECT_EQ(TIniFile(settingsFile).ReadInteger("settings", "priority", -1), 0);

    Add(main, {clip});
    TPreviewPanel& p = *main.Preview();
    Click(p.PlayButton());
    ASSERT_EQ(Shown(p), kPlaying);
    // The process's nice value before the conversion, used below to show that the main thread
    // keeps it.
    const int ownNice = getpriority(PRIO_PROCESS, 0);

    Click(main.StartButton());
    // Starting the conversion stops the playing preview.
    ExpectStopped(p);
    EXPECT_EQ(p.Player().State(), psStop);
    TfrmProgress* window = main.Runner().ProgressWindow();
    ASSERT_TRUE(window && window->isVisible());
    Click(window->SnapshotButton());  // no conversion picture yet
    // Before the first conversion picture the snapshot does nothing and does not even create the
    // folder.
    EXPECT_FALSE(fs::exists(Snaps()));

    const QImage& shown = window->PreviewImage()->Image();
    // Waits until the centre pixel differs from the background, which means a conversion picture
    // has arrived.
    ASSERT_TRUE(PumpQtUntil([&] {
        return shown.pixelColor(shown.width() / 2, shown.height() / 2) != TPreviewImage::Background();
    }));
    // Paused so the picture and the thread list hold still for the checks.
    Click(window->PauseButton());
    const std::vector<int> nice = ThreadNiceValues();
    // The worker, and the codec threads it started, at the idle nice value.
    EXPECT_GE(std::count(nice.begin(), nice.end(), 19), 1);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), ownNice) << "the window's own thread keeps its value";

    // All four files are saved, from the conversion's picture.
    Click(window->SnapshotButton());
    EXPECT_EQ(FileNames(Snaps()), (std::set<std::string>{"Snapshot_full.bmp", "Snapshot_small.bmp",
                                                         "Snapshot_full.jpg", "Snapshot_small.jpg"}));
    const TBmpHeader small = ReadBmpHeader(Snaps() / "Snapshot_small.bmp");
    // The small snapshot of the conversion is 389 x 210, unlike the preview's.
    EXPECT_EQ(small, (TBmpHeader{389, 210, 24}));
    const TBmpHeader full = ReadBmpHeader(Snaps() / "Snapshot_full.bmp");
    // The full width depends on the profile, so only a positive width and 24 bits are checked.
    EXPECT_GT(full.Width, 0);
    EXPECT_EQ(full.Bits, 24);
    EXPECT_TRUE(ShowsTheBars(QImage(QString::fromStdString((Snaps() / "Snapshot_full.bmp").string()))));
    EXPECT_TRUE(desktop.Opened.empty()) << "the progress window's snapshot opens no folder";

    // The conversion is cancelled and waited for, so that teardown does not destroy the window
    // while a conversion runs.
    Click(window->CancelButton());
    ASSERT_TRUE(PumpQtUntil([&] { return !main.Runner().Running(); }));
}

}  // namespace
}  // namespace zarvex
