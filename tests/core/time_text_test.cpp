/*
 * Tests the two time formatters. TimeTextMs turns microseconds into zero-padded hours, minutes,
 * seconds and truncated milliseconds. TimeTextSec turns seconds into unpadded hours with two-digit
 * minutes and seconds.
 */
#include "core/time_text.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

TEST(TimeTextTest, MicrosecondsAsHoursMinutesSecondsAndMilliseconds) {
    const struct {
        std::int64_t Microseconds;
        const char* Text;
    } cases[] = {
        {0, "00:00:00.000"},
        {3'723'004'000, "01:02:03.004"},
        {999, "00:00:00.000"},  // milliseconds are cut, not rounded
        {59'999'999, "00:00:59.999"},
        {3'599'000'000, "00:59:59.000"},
        {360'000'000'000, "100:00:00.000"},  // hours above 99 keep every digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeTextMs(c.Microseconds), c.Text) << c.Microseconds;
}

TEST(TimeTextTest, SecondsAsUnpaddedHoursMinutesAndSeconds) {
    const struct {
        std::int64_t Seconds;
        const char* Text;
    } cases[] = {
        {0, "0:00:00"},  {59, "0:00:59"},      {60, "0:01:00"},        {3723, "1:02:03"},
        {-5, "0:00:00"}, {36'000, "10:00:00"}, {360'000, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeTextSec(c.Seconds), c.Text) << c.Seconds;
}

}  // namespace
}  // namespace zarvex
