#include "editing/trim_rules.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

TEST(TrimRules, OkStoresTheKeptPartAndTheColumnShowsWhatIsConverted) {
    const struct {
        const char* Name;
        TTrimRange Range;
        std::optional<TTrimFields> Stored;
    } cases[] = {
        {"normal",
         {10 * kSecond, 25 * kSecond, 60 * kSecond},
         TTrimFields{10 * kSecond, 15 * kSecond, 15 * kSecond}},
        // L = D: converted from S to the end, and the column says so (D - S, not D).
        {"end before start",
         {25 * kSecond, 10 * kSecond, 60 * kSecond},
         TTrimFields{25 * kSecond, 0, 35 * kSecond}},
        {"whole source", {0, 60 * kSecond, 60 * kSecond}, TTrimFields{0, 0, 60 * kSecond}},
        {"within 1 ms of the whole",
         {500, 60 * kSecond, 60 * kSecond},
         TTrimFields{500, 0, 60 * kSecond - 500}},
        {"kept part under 1 ms",
         {10 * kSecond, 10 * kSecond + 500, 60 * kSecond},
         TTrimFields{10 * kSecond, 0, 50 * kSecond}},
        {"kept part of exactly 1 ms",
         {10 * kSecond, 10 * kSecond + 1000, 60 * kSecond},
         TTrimFields{10 * kSecond, 1000, 1000}},
        {"end beyond the source",
         {kSecond, 70 * kSecond, 60 * kSecond},
         TTrimFields{kSecond, 0, 59 * kSecond}},
        {"end never set", {10 * kSecond, 0, 60 * kSecond}, TTrimFields{10 * kSecond, 0, 50 * kSecond}},
        // No file opened (D = 0) or a length not known: nothing to store, the record keeps its trim.
        {"no file", {0, 0, 0}, std::nullopt},
        {"length not known", {kSecond, 2 * kSecond, -1}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimFieldsFor(c.Range), c.Stored) << c.Name;
}

TEST(TrimRules, RestoringSettingAndResettingTheRange) {
    // A row trimmed to 10 s..25 s reopens on that range; an untrimmed one on the whole source.
    TTrimRange range = TTrimRange::Restored(10 * kSecond, 15 * kSecond, 60 * kSecond);
    EXPECT_EQ(range.Start, 10 * kSecond);
    EXPECT_EQ(range.End, 25 * kSecond);
    EXPECT_EQ(range.ShownLength(), 15 * kSecond);
    EXPECT_EQ(TTrimRange::Restored(0, 0, 60 * kSecond).End, 60 * kSecond);
    EXPECT_EQ(TTrimRange::Restored(-5, 0, 60 * kSecond).Start, 0);

    // A position of 0 (nothing reported yet) changes nothing.
    EXPECT_FALSE(range.SetStart(0));
    EXPECT_FALSE(range.SetEnd(-1));
    EXPECT_EQ(range.Start, 10 * kSecond);
    // An end before the start leaves the length box as it was.
    ASSERT_TRUE(range.SetStart(30 * kSecond));
    EXPECT_EQ(range.ShownLength(), std::nullopt);
    range.Reset();
    EXPECT_EQ(range.Start, 0);
    EXPECT_EQ(range.End, 60 * kSecond);
}

TEST(TrimRules, SeekBarTicksAndTimes) {
    const struct {
        std::int64_t Time, Duration;
        int Maximum, Tick;
    } ticks[] = {
        {10 * kSecond, 60 * kSecond, 300, 50},
        {25 * kSecond, 60 * kSecond, 300, 125},
        {kSecond, 3 * kSecond, 100, 33},  // truncated
        {60 * kSecond, 60 * kSecond, 300, 300},
        {90 * kSecond, 60 * kSecond, 300, 300},  // kept on the bar
        {kSecond, 0, 300, 0},                    // no duration yet
        {kSecond, -1, 300, 0},
    };
    for (const auto& t : ticks)
        EXPECT_EQ(SelectionTick(t.Time, t.Duration, t.Maximum), t.Tick) << t.Time << "/" << t.Duration;

    EXPECT_EQ(SeekTime(150, 300, 60 * kSecond), 30 * kSecond);
    EXPECT_EQ(SeekTime(1, 3, 1'000'000), 333'333);  // truncated
    EXPECT_EQ(SeekTime(150, 0, 60 * kSecond), 0);
    EXPECT_EQ(SeekTime(150, 300, 0), 0);
}

TEST(TrimRules, CommandLineTrimIsTheWindowsRule) {
    const std::int64_t d = 2 * kSecond;
    EXPECT_EQ(CommandLineTrim(500'000, 1'250'000, d), *TrimFieldsFor({500'000, 1'750'000, d}));
    EXPECT_EQ(CommandLineTrim(500'000, 0, d),
              (TTrimFields{500'000, 1'500'000, 1'500'000}));      // as Set Start alone
    EXPECT_EQ(CommandLineTrim(0, d, d), (TTrimFields{0, 0, d}));  // the whole source
    EXPECT_EQ(CommandLineTrim(kSecond, 400, d), (TTrimFields{kSecond, 0, kSecond}));
    // A length not known: as typed.
    EXPECT_EQ(CommandLineTrim(kSecond, 3 * kSecond, -1), (TTrimFields{kSecond, 3 * kSecond, 3 * kSecond}));
}

}  // namespace
}  // namespace zarvex
