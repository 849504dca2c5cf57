// The colour corrections as tables: a ramp of grey levels 0..255 through each routine shows the
// routine's table entry by entry.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editing/color_effects.h"
#include "test_frame.h"

namespace zarvex::test {
namespace {

// One row whose pixel i is grey level i.
TTestFrame GreyRamp() {
    TTestFrame frame(256, 1);
    for (int i = 0; i < 256; ++i)
        frame.Set(i, 0, {i, i, i});
    return frame;
}

struct TLevel {
    int In;
    int Out;
};

struct TTableCase {
    const char* Name;
    std::function<void(TBgrView)> Apply;
    std::vector<TLevel> Levels;
};

class GreyLevelTable : public testing::TestWithParam<TTableCase> {};

TEST_P(GreyLevelTable, MapsEachLevel) {
    TTestFrame frame = GreyRamp();
    GetParam().Apply(frame.View());
    for (const TLevel& level : GetParam().Levels)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(frame.Byte(level.In, 0, channel), level.Out)
                << "level " << level.In << " channel " << channel;
}

std::function<void(TBgrView)> Colour(int brightness, int contrast, int saturation) {
    return [=](TBgrView frame) { ApplyColorEffects(frame, brightness, contrast, saturation); };
}

std::function<void(TBgrView)> Exposure(float exposure) {
    return [=](TBgrView frame) { ApplyExposure(frame, exposure); };
}

INSTANTIATE_TEST_SUITE_P(
    Effects, GreyLevelTable,
    testing::Values(
        // Contrast turns around 170; the hardening side divides by cos(c pi / 200).
        TTableCase{
            "Contrast50", Colour(256, 50, 256), {{100, 71}, {170, 170}, {200, 212}, {0, 0}, {255, 255}}},
        // The softening side multiplies by cos(c x 0.015708).
        TTableCase{"ContrastMinus50", Colour(256, -50, 256), {{0, 50}, {255, 230}, {170, 170}}},
        // 100 is taken as 99: a factor of about 63.66.
        TTableCase{
            "Contrast100", Colour(256, 100, 256), {{169, 106}, {170, 170}, {171, 234}, {0, 0}, {255, 255}}},
        TTableCase{"ContrastMinus100", Colour(256, -100, 256), {{0, 170}, {100, 170}, {255, 170}}},
        // Brightness 256 is exactly the identity, the neutral 255 of the interface is not.
        TTableCase{
            "Brightness256", Colour(256, 0, 256), {{0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}}},
        TTableCase{"Brightness255", Colour(255, 0, 256), {{255, 254}, {128, 127}, {0, 0}}},
        TTableCase{"Brightness255Contrast1", Colour(255, 1, 255), {{255, 254}}},
        // (256 - b + b j) / 256 truncated towards zero: brightness 0 sends everything to level 1.
        TTableCase{"Brightness0", Colour(0, 0, 256), {{0, 1}, {128, 1}, {255, 1}}},
        TTableCase{"Brightness512",
                   Colour(512, 0, 256),
                   {{0, 0}, {1, 1}, {2, 3}, {127, 253}, {128, 255}, {255, 255}}},
        // A grey pixel keeps its level whatever the saturation.
        TTableCase{"Saturation0", Colour(256, 0, 0), {{0, 0}, {77, 77}, {255, 255}}},
        TTableCase{
            "Exposure100", Exposure(100), {{0, 0}, {1, 2}, {64, 125}, {128, 196}, {192, 235}, {255, 255}}},
        TTableCase{"ExposureMinus100",
                   Exposure(-100),
                   {{0, 0}, {64, 0}, {128, 0}, {192, 52}, {254, 251}, {255, 255}}},
        TTableCase{"Exposure512", Exposure(512), {{0, 0}, {255, 255}}},
        TTableCase{"ExposureMinus255", Exposure(-255), {{0, 0}, {128, 0}, {254, 203}, {255, 255}}}),
    [](const testing::TestParamInfo<TTableCase>& info) { return info.param.Name; });

TEST(ColorEffects, SaturationWeighsColourAgainstTheGreyAverage) {
    struct TCase {
        int Saturation;
        TBgrPixel In, Out;
    };
    for (const TCase& c : {TCase{0, {10, 100, 200}, {103, 103, 103}},   // the integer average
                           TCase{256, {10, 100, 200}, {10, 100, 200}},  // unchanged
                           TCase{128, {0, 0, 255}, {42, 42, 170}},      // halfway to grey
                           TCase{512, {100, 100, 150}, {84, 84, 184}}}) {
        TTestFrame frame(1, 1, c.In);
        ApplyColorEffects(frame.View(), 256, 0, c.Saturation);
        EXPECT_EQ(frame.At(0, 0), c.Out) << "saturation " << c.Saturation;
    }
}

// Values beyond their ranges act as the nearest end of the range.
TEST(ColorEffects, OutOfRangeValuesAreClamped) {
    struct TCase {
        const char* Name;
        std::function<void(TBgrView)> Beyond, End;
    };
    for (const TCase& c : {TCase{"brightness", Colour(9999, 0, 256), Colour(512, 0, 256)},
                           TCase{"brightness", Colour(-7, 0, 256), Colour(0, 0, 256)},
                           TCase{"contrast", Colour(256, -500, 256), Colour(256, -100, 256)},
                           TCase{"contrast", Colour(256, 101, 256), Colour(256, 100, 256)},
                           TCase{"saturation", Colour(256, 0, 100000), Colour(256, 0, 512)},
                           TCase{"saturation", Colour(256, 0, -1), Colour(256, 0, 0)},
                           TCase{"exposure", Exposure(9999.f), Exposure(512.f)},
                           TCase{"exposure", Exposure(-9999.f), Exposure(-255.f)}}) {
        TTestFrame beyond = GreyRamp(), end = GreyRamp();
        // Colour as well as grey, so that saturation shows.
        beyond.Set(7, 0, {10, 100, 200});
        end.Set(7, 0, {10, 100, 200});
        c.Beyond(beyond.View());
        c.End(end.View());
        EXPECT_TRUE(beyond.SamePicture(end)) << c.Name;
    }
}

}  // namespace
}  // namespace zarvex::test
