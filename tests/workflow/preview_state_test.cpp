// The preview group's rules without a window: the controls through play, pause, stop and the end of
// a file, the duration text, the log lines of an opened file, snapshot file sets.
#include "workflow/preview_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ini_file.h"
#include "test_media.h"
#include "workflow/snapshot_files.h"

namespace zarvex {
namespace {

TEST(PreviewStateTest, ControlsThroughPlayPausePlayStopAndTheEndOfAFile) {
    using C = TPreviewControls;
    // Fields left out of a designated initializer keep their defaults, so stopped enables Play
    // only; paused differs from playing just by having Play and Pause swapped.
    const C stopped{.Play = true};
    const C playing{.Play = false, .Pause = true, .Stop = true, .Snapshot = true, .SeekBar = true};
    const C paused{.Play = true, .Pause = false, .Stop = true, .Snapshot = true, .SeekBar = true};

    TPreviewState state;
    EXPECT_EQ(state.Controls(), stopped);
    EXPECT_TRUE(state.Stopped());
    // StoppedByUser reports whether there was anything to stop: false here, true below when a
    // preview is running.
    EXPECT_FALSE(state.StoppedByUser()) << "nothing to stop";

    state.Started();
    EXPECT_EQ(state.Controls(), playing);
    EXPECT_FALSE(state.Stopped());
    state.PausedByUser();
    EXPECT_EQ(state.Controls(), paused);
    EXPECT_TRUE(state.Paused());
    state.Resumed();
    EXPECT_EQ(state.Controls(), playing);
    EXPECT_FALSE(state.Paused());
    EXPECT_TRUE(state.StoppedByUser());
    EXPECT_EQ(state.Controls(), stopped);
    EXPECT_TRUE(state.Stopped());

    // The end of the file, also while paused, leaves the stopped look.
    state.Started();
    state.PausedByUser();
    // Ended from the paused state must clear Paused as well as showing the stopped controls.
    state.Ended();
    EXPECT_EQ(state.Controls(), stopped);
    EXPECT_TRUE(state.Stopped());
    EXPECT_FALSE(state.Paused()) << "the next Play opens the file again";
}

// Durations are in microseconds: 2'500'000 is 2.5 s, a tie that goes to the even 2, while
// 3'500'000 goes to 4. 3'725'600'000 is 3725.6 s, which rounds to 3726 s and shows as 1:02:06 with
// hours unpadded. A negative duration shows zero.
TEST(PreviewStateTest, DurationTextRoundsToTheNearestSecondTiesToEven) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0:00:00"},         {2'500'000, "0:00:02"},     {3'500'000, "0:00:04"},
        {2'499'999, "0:00:02"}, {3'725'600'000, "1:02:06"}, {-1, "0:00:00"},
    };
    for (const auto& [duration, text] : cases)
        EXPECT_EQ(DurationText(duration), text) << duration;
}

// The description is split at CRLF with leading spaces kept and the empty piece after the final
// CRLF dropped. The duration is then shown in seconds with six decimals, 2'040'000 giving
// 2.040000, and the frame size as given, even -1.
TEST(PreviewStateTest, AnOpenedFileLogsItsDescriptionThenDurationAndFrameSize) {
    EXPECT_EQ(OpenedFileLines("File: a.mp4\r\n  Video: mpeg4\r\n", 2'040'000, 320, 240),
              (std::vector<std::string>{"File: a.mp4", "  Video: mpeg4",
                                        "duration: 2.040000, frame size: 320x240"}));
    EXPECT_EQ(OpenedFileLines("", 1'000'000, -1, -1),
              (std::vector<std::string>{"duration: 1.000000, frame size: -1x-1"}));
}

// Stored 128 and 17 are kept while 200 and -1 become 64; with no volume key at all the result is
// 0, not 64.
TEST(PreviewStateTest, StoredVolumeOutsideItsRangeIs64) {
    testmedia::TTempFolder folder;
    const std::string file = folder.Path("settings.ini");
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"volume=128\n", 128}, {"volume=200\n", 64}, {"volume=-1\n", 64}, {"volume=17\n", 17}};
    for (const auto& [stored, volume] : cases) {
        // Each pass rewrites the file with only the section header and the case's line.
        std::ofstream(file) << "[settings]\n" << stored;
        EXPECT_EQ(StoredVolume(TIniFile(file)), volume) << stored;
    }
}

TEST(SnapshotFilesTest, EachFileOnlyWhenItsSizeAndItsFormatAreChosen) {
    using S = TSnapshotSize;
    // The boolean marks the JPEG files.
    const TSnapshotFile fullBmp{"/s/Snapshot_full.bmp", S::Full, false};
    const TSnapshotFile smallBmp{"/s/Snapshot_small.bmp", S::Small, false};
    const TSnapshotFile fullJpg{"/s/Snapshot_full.jpg", S::Full, true};
    const TSnapshotFile smallJpg{"/s/Snapshot_small.jpg", S::Small, true};
    // BMP files come before JPEG files, and full size before small within each format. A clear
    // size or format drops its files, and with no size chosen the list is empty even with both
    // formats on.
    const struct {
        bool Full, Small, Bmp, Jpg;
        std::vector<TSnapshotFile> Files;
    } cases[] = {
        {true, true, true, true, {fullBmp, smallBmp, fullJpg, smallJpg}},
        {true, true, false, true, {fullJpg, smallJpg}},
        {true, false, true, false, {fullBmp}},
        {false, true, true, true, {smallBmp, smallJpg}},
        {false, false, true, true, {}},
    };
    for (const auto& c : cases) {
        TPreferences p;
        p.FullSize = c.Full;
        p.SmallSize = c.Small;
        p.Bmp = c.Bmp;
        p.Jpg = c.Jpg;
        // The folder is passed with its trailing slash, and the expected names show no doubled
        // separator.
        EXPECT_EQ(SnapshotFiles(p, "/s/"), c.Files) << c.Full << c.Small << c.Bmp << c.Jpg;
    }
}

}  // namespace
}  // namespace zarvex
