// The player's rules as plain functions: the event ring, seek arguments, back-pressure, the
// picture time stamp choice and the position reports.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "player/back_pressure.h"
#include "player/event_ring.h"
#include "player/position_report.h"
#include "player/seek_arguments.h"
#include "player/timestamp_choice.h"

extern "C" {
#include <libavutil/avutil.h>
}

namespace zarvex {
namespace {

// Checks the player's pure rules with tables of cases. Each row drives one call, or a run of
// calls, and the row's label or inputs are printed on a mismatch. The event ring is filled through
// Post and read back through Drain. Seek targets from SeekTarget and RelativeSeekTarget feed
// SeekWindow. The timestamp and position tests keep one object across steps, because each answer
// depends on the earlier calls.
constexpr std::int64_t kNone = AV_NOPTS_VALUE;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The unused middle field is 0 for a position and the stamp is 0 for a state, so equality compares
// whole events.
TPlayerEvent Position(std::int64_t pts) {
    return {ekPosition, 0, pts};
}
TPlayerEvent State(int state) {
    return {ekState, state, 0};
}

// Calls Take until it gives nothing, so the result is the ring's whole content in order and the
// ring is left empty.
std::vector<TPlayerEvent> Drain(TEventRing& ring) {
    std::vector<TPlayerEvent> taken;
    while (const auto event = ring.Take())
        taken.push_back(*event);
    return taken;
}

// Consecutive events of one kind merge into the latest. The ring holds nine: with kinds
// alternating nothing merges, so the tenth post pushes out Position(1).
TEST(EventRingTest, RunsOfOneKindCollapseAndAFullRingDropsTheOldest) {
    const struct {
        const char* Case;
        std::vector<TPlayerEvent> Posted;
        std::vector<TPlayerEvent> Taken;
    } cases[] = {
        {"positions collapse into the latest", {Position(1), Position(2), Position(3)}, {Position(3)}},
        {"states collapse into the latest", {State(0), State(1)}, {State(1)}},
        {"alternating kinds stay apart",
         {Position(1), State(0), Position(2)},
         {Position(1), State(0), Position(2)}},
        {"nine fit",
         {Position(1), State(1), Position(2), State(2), Position(3), State(3), Position(4), State(4),
          Position(5)},
         {Position(1), State(1), Position(2), State(2), Position(3), State(3), Position(4), State(4),
          Position(5)}},
        {"the tenth drops the oldest",
         {Position(1), State(1), Position(2), State(2), Position(3), State(3), Position(4), State(4),
          Position(5), State(5)},
         {State(1), Position(2), State(2), Position(3), State(3), Position(4), State(4), Position(5),
          State(5)}},
    };
    for (const auto& c : cases) {
        TEventRing ring;
        for (const TPlayerEvent& event : c.Posted)
            ring.Post(event);
        EXPECT_EQ(Drain(ring), c.Taken) << c.Case;
        EXPECT_TRUE(ring.Empty()) << c.Case;
    }
}

// Twenty-five rounds of three posts and three takes carry the ring's ends well past nine slots, so
// the wrap is exercised.
TEST(EventRingTest, ATakenEventIsNotOverwrittenAndTheRingWraps) {
    TEventRing ring;
    for (int round = 0; round < 25; ++round) {
        ring.Post(Position(round));
        ASSERT_EQ(ring.Take(), Position(round));
        // The one just taken is gone: the next position is new, not a replacement.
        ring.Post(Position(100 + round));
        ring.Post(State(round));
        EXPECT_EQ(Drain(ring), (std::vector{Position(100 + round), State(round)})) << round;
    }
}

// Expected targets read {position, step, flags}. The position is limited to the duration, then
// moved by the start time: 500,000 + 1,400,000 = 1,900,000. Only the low four flag bits stay, so
// 0x31 gives 1. In these rows a position of 0 or below gives a step of 1.
TEST(SeekArgumentsTest, SeekLimitsAndMovesThePosition) {
    const struct {
        int Flags;
        std::int64_t Position, Duration, StartTime;
        TSeekTarget Expected;
    } cases[] = {
        {0, 1'500'000, 2'000'000, 0, {1'500'000, 0, 0}},
        {0, 5'000'000, 2'000'000, 0, {2'000'000, 0, 0}},        // beyond the end: the end
        {0, 500'000, 2'000'000, 1'400'000, {1'900'000, 0, 0}},  // onto the file's time line
        {4, 0, 2'000'000, 1'400'000, {1'400'000, 1, 4}},        // rewind: the hint marks it
        {0, -20, 2'000'000, 0, {-20, 1, 0}},
        {0, 9'000'000, -1, 0, {9'000'000, 0, 0}},    // unknown duration: no limit
        {2, 123'456, 1'000, 77, {123'456, 0, 2}},    // bytes: passed on as they are
        {0x31, 1'000, 2'000'000, 0, {1'000, 0, 1}},  // only the library's four flag bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeekTarget(c.Flags, c.Position, c.Duration, c.StartTime), c.Expected)
            << c.Flags << " " << c.Position << " " << c.Duration << " " << c.StartTime;
    }
}

// Time seeks add the step to the clock: (1.25 + 10) s gives 11,250,000. Byte seeks turn seconds
// into bytes with the bit rate over 8: 800,000 gives 100,000 a second, so 2 s moves 1,000 to
// 201,000.
TEST(SeekArgumentsTest, RelativeSeekMovesFromTheClockOrTheBytePosition) {
    const struct {
        int Flags;
        double Seconds, MasterClock;
        std::int64_t BytePosition, BitRate;
        TSeekTarget Expected;
    } cases[] = {
        {0, 10.0, 1.25, 0, 0, {11'250'000, 10'000'000, 0}},
        {0, -2.5, 3.0, 0, 0, {500'000, -2'500'000, 0}},
        {2, 2.0, 0, 1'000, 800'000, {201'000, 200'000, 2}},  // 100,000 bytes a second
        {2, -1.0, 0, 500'000, 0, {320'000, -180'000, 2}},    // no bit rate: 180,000 a second
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RelativeSeekTarget(c.Flags, c.Seconds, c.MasterClock, c.BytePosition, c.BitRate),
                  c.Expected)
            << c.Flags << " " << c.Seconds;
    }
}

// A zero step leaves the window open. A positive step bounds it below at target − step + 2 =
// 1,000,002. A negative step bounds it above at target − step − 2 = 2,999,998.
TEST(SeekArgumentsTest, TheHintShapesTheWindow) {
    EXPECT_EQ(SeekWindow({5'000'000, 0, 0}), (TSeekWindow{kMin, kMax}));
    EXPECT_EQ(SeekWindow({11'000'000, 10'000'000, 0}), (TSeekWindow{1'000'002, kMax}));
    EXPECT_EQ(SeekWindow({1'000'000, -2'000'000, 0}), (TSeekWindow{kMin, 2'999'998}));
}

// Closed queues are skipped and every open queue must have enough. The limits are strict: audio
// needs 327,681, not 327,680, and pictures need 6 in the last field, not 5. Second fields summed
// above 15 MiB (15,728,640) also count as full.
TEST(BackPressureTest, ReadingPausesWhenEveryOpenQueueHasEnoughOrAllTogetherTooMuch) {
    const TQueueLoad closed;
    const struct {
        const char* Case;
        TQueueLoad Audio, Video, Subtitle;
        bool Full;
    } cases[] = {
        {"nothing queued", {true, 0, 0}, {true, 0, 0}, closed, false},
        {"audio enough, video not", {true, 400'000, 40}, {true, 50'000, 5}, closed, false},
        {"both enough", {true, 327'681, 40}, {true, 50'000, 6}, closed, true},
        {"audio at the limit is not enough", {true, 327'680, 40}, {true, 50'000, 6}, closed, false},
        {"sound alone", {true, 327'681, 40}, closed, closed, true},
        {"pictures alone", closed, {true, 1'000, 6}, closed, true},
        {"an open subtitle queue must have enough too",
         {true, 400'000, 40},
         {true, 1'000, 6},
         {true, 500, 2},
         false},
        {"too much in total", {true, 100, 1}, {true, 15 * 1024 * 1024, 3}, closed, true},
        {"exactly the total", {true, 0, 0}, {true, 15 * 1024 * 1024, 3}, closed, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueuesFull(c.Audio, c.Video, c.Subtitle), c.Full) << c.Case;
}

// With Reorder −1, each stamp kind counts how often it failed to rise, and the kind with fewer
// faults wins, a tie taking the decode stamp. In the repeating row, (1,5) ties and gives 5. Then
// (2,5) repeats 5, one fault against none, so 2 wins.
TEST(TimestampChoiceTest, TheStampThatWentBackwardsLessOftenWins) {
    const struct {
        const char* Case;
        int Reorder;
        std::vector<std::pair<std::int64_t, std::int64_t>> Pictures;  // reordered PTS, packet DTS
        std::vector<std::int64_t> Chosen;
    } cases[] = {
        {"equal faults take the decode stamp", -1, {{3, 1}, {4, 2}}, {1, 2}},
        {"reordered stamps that go back lose", -1, {{3, 1}, {2, 2}, {4, 3}}, {1, 2, 3}},
        {"decode stamps that repeat lose", -1, {{1, 5}, {2, 5}, {3, 5}}, {5, 2, 3}},
        {"no decode stamp takes the reordered one", -1, {{7, kNone}, {8, kNone}}, {7, 8}},
        {"no stamp at all gives 0", -1, {{kNone, kNone}}, {0}},
        {"reordering trusted", 1, {{3, 1}, {2, 2}}, {3, 2}},
        {"reordering never trusted", 0, {{1, 5}, {2, 5}, {3, 5}}, {5, 5, 5}},
    };
    for (const auto& c : cases) {
        TTimestampChoice choice(c.Reorder);
        std::vector<std::int64_t> chosen;
        for (const auto& [pts, dts] : c.Pictures)
            chosen.push_back(choice.Choose(pts, dts));
        EXPECT_EQ(chosen, c.Chosen) << c.Case;
    }
}

// Without Reset, decode stamp 0 after 5 would count as a second fault.
TEST(TimestampChoiceTest, ResetForgetsTheHistory) {
    TTimestampChoice choice;
    choice.Choose(1, 5);
    choice.Choose(2, 5);
    ASSERT_EQ(choice.FaultyDts(), 1);
    choice.Reset();
    EXPECT_EQ(choice.FaultyDts(), 0);
    // After a seek the stamps start lower again without counting as faults.
    EXPECT_EQ(choice.Choose(kNone, 0), 0);
    EXPECT_EQ(choice.FaultyDts(), 0);
}

// A report needs more than 10,000 from the last one: 1,999,999 is only 4,999 past 1,995,000.
// Positions are limited to the duration before the comparison, so 2,300,000 becomes the end that
// was already reported. CurrentPosition is −1 before any update and again after Reset.
TEST(PositionReportTest, SmallStepsAreNotReportedAndTheEndIsReportedOnce) {
    const std::int64_t duration = 2'000'000;
    const struct {
        std::int64_t Position;
        std::optional<std::int64_t> Reported;
    } steps[] = {
        {0, 0},                  // the first is always reported
        {10'000, std::nullopt},  // not more than 10 ms away
        {10'001, 10'001},
        {1'995'000, 1'995'000},
        {1'999'999, std::nullopt},
        {2'000'000, 2'000'000},     // the end itself, however close
        {2'300'000, std::nullopt},  // past the end: still the end, already reported
        {1'000'000, 1'000'000},     // after a seek back
    };
    TPositionReport report;
    EXPECT_EQ(report.CurrentPosition(), -1);
    for (const auto& step : steps) {
        EXPECT_EQ(report.Update(step.Position, duration), step.Reported) << step.Position;
        // Kept before it is limited to the duration.
        EXPECT_EQ(report.CurrentPosition(), step.Position);
    }
    report.Reset();
    EXPECT_EQ(report.CurrentPosition(), -1);
    EXPECT_EQ(report.Update(1'000'000, duration), 1'000'000);
}

// A duration of −1 sets no limit.
TEST(PositionReportTest, AnUnknownDurationLimitsNothing) {
    TPositionReport report;
    EXPECT_EQ(report.Update(5'000'000, -1), 5'000'000);
    EXPECT_EQ(report.Update(9'000'000, -1), 9'000'000);
}

}  // namespace
}  // namespace zarvex
