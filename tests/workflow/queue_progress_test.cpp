// What a conversion run shows and decides without a window: the progress texts, the preview's
// place, the after-conversion actions, the news line and the CD-ROM rule.
#include <gtest/gtest.h>

#include <string>

#include "workflow/cd_rom_rule.h"
#include "workflow/news_line.h"
#include "workflow/queue_progress.h"

namespace zarvex {
namespace {

TEST(ProgressPercent, IsTheWholePercentOfTheKnownTotal) {
    struct Case {
        std::int64_t Current, Total;
        int Percent;
    };
    const Case cases[] = {
        {0, 10'000'000, 0},
        {9'999'999, 10'000'000, 99},  // truncated, never rounded up to "100%" early
        {10'000'000, 10'000'000, 100},
        {12'000'000, 10'000'000, 100},               // the last packets may end past the probed length
        {5'000'000, -1, 0},                          // unknown total
        {5'000'000, 0, 0},                           // empty source
        {3'000'000'000'000, 6'000'000'000'000, 50},  // hours of material: 64-bit products
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPercent(c.Current, c.Total), c.Percent) << c.Current << "/" << c.Total;
}

TEST(ProgressTexts, ShowWholeSecondsKilobytesAndThePlaceInTheRun) {
    const TProgressTexts texts = MakeProgressTexts({1, 3, 12'900'000, 60'500'000, 345'999, "/m/a.avi"});
    EXPECT_EQ(texts.Percent, 21);
    EXPECT_EQ(texts.CurrentTime, "12 Second");
    EXPECT_EQ(texts.Length, "60 Second");
    EXPECT_EQ(texts.FileSize, "345 kb");
    EXPECT_EQ(texts.Progress, "[2/3]");
    EXPECT_EQ(texts.File, "/m/a.avi");

    EXPECT_EQ(MakeProgressTexts({0, 1, 0, -1, 0, "/m/a.avi"}).Length, "0 Second");
}

TEST(ShortFileCaption, CutsLongPathsKeepingTheExtension) {
    const std::string fifty = "/" + std::string(45, 'a') + ".mp4";  // 50 characters
    EXPECT_EQ(ShortFileCaption(fifty), fifty);
    const std::string sixty = "/" + std::string(55, 'b') + ".avi";
    EXPECT_EQ(ShortFileCaption(sixty), "/" + std::string(43, 'b') + "...avi");
    // A dot in a folder name is no extension.
    const std::string noExtension = "/dir.d/" + std::string(53, 'c');
    EXPECT_EQ(ShortFileCaption(noExtension), noExtension.substr(0, 44) + "..");
    // 60 characters, 120 bytes: counted and cut by character.
    std::string wide = "/";
    for (int i = 0; i < 55; ++i)
        wide += "\xC3\xA9";  // é
    wide += ".mkv";
    std::string head = "/";
    for (int i = 0; i < 43; ++i)
        head += "\xC3\xA9";
    EXPECT_EQ(ShortFileCaption(wide), head + "...mkv");
}

TEST(TaskRowMap, TurnsTaskNumbersIntoRows) {
    TTaskRowMap map;
    map.Add(0);
    map.Add(2);  // row 1 was skipped
    EXPECT_EQ(map.RowOf(1), 2);
    EXPECT_EQ(map.RowOf(-1), -1);
    EXPECT_EQ(map.RowOf(2), -1);
    map.Clear();
    EXPECT_EQ(map.RowOf(0), -1);
}

TEST(RowOutcome, MarksFinishedAndFailedRowsOnly) {
    EXPECT_EQ(RowOutcome(true, false, {}).Text, "100%");
    const TRowOutcome failed = RowOutcome(false, true, "Unknown encoder 'x'");
    EXPECT_EQ(failed.Text, "Failed");
    EXPECT_EQ(failed.Tip, "Unknown encoder 'x'");
    EXPECT_FALSE(RowOutcome(false, false, {}).Changes) << "a stopped row keeps its percentage";
    // A source that ended early: converted, and the tip says it is shorter.
    const TRowOutcome shorter =
        RowOutcome(true, false, {}, "/m/a.mkv: End of file at 00:00:05.000 of 00:00:10.000");
    EXPECT_EQ(shorter.Text, "100%");
    EXPECT_EQ(shorter.Tip, "/m/a.mkv: End of file at 00:00:05.000 of 00:00:10.000");
}

TEST(AfterConversion, RunsOnlyWhenTheLastTaskFinished) {
    struct Case {
        int Task;
        bool Finished;
        int Tasks;
        bool OpenBox, ShutDownBox;
        bool Open, ShutDown;
    };
    const Case cases[] = {
        {2, true, 3, true, true, true, true},    {2, true, 3, true, false, true, false},
        {2, true, 3, false, true, false, true},  {1, true, 3, true, true, false, false},  // not the last
        {2, false, 3, true, true, false, false},  // the last one failed or was stopped
        {-1, true, 3, true, true, false, false},  // the run's end is no file
    };
    for (const Case& c : cases) {
        const TAfterConversion after = AfterTaskEnded(c.Task, c.Finished, c.Tasks, c.OpenBox, c.ShutDownBox);
        EXPECT_EQ(after.OpenFolder, c.Open) << "task " << c.Task << " finished " << c.Finished;
        EXPECT_EQ(after.ShutDown, c.ShutDown) << "task " << c.Task << " finished " << c.Finished;
    }
}

TEST(NewsLine, RotationPicksFromTheListAndAnEmptyListShowsNothing) {
    EXPECT_EQ(TNewsRotation({}).Next(), nullptr);
    TNewsRotation rotation({{"a", "https://a/"}, {"b", "https://b/"}}, [](int count) { return count - 1; });
    EXPECT_EQ(rotation.Next()->Info, "b");
}

TEST(CdRomRule, RefusesReadOnlyAndOpticalVolumes) {
    EXPECT_TRUE(IsCdRomVolume(false, "iso9660"));
    EXPECT_TRUE(IsCdRomVolume(false, "udf"));
    EXPECT_TRUE(IsCdRomVolume(true, "ext4"));
    EXPECT_FALSE(IsCdRomVolume(false, "ext4"));
    EXPECT_FALSE(IsCdRomVolume(false, "tmpfs"));
}

}  // namespace
}  // namespace zarvex
