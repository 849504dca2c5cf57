/*
 * Tests the frame-size arithmetic: fitting a source into a target with even letterbox bars,
 * reading a typed target size against the source, snapping to H.263 sizes, cropping towards 4:3
 * for pan and scan, and rounding sizes to even. Each table pairs its inputs with the exact result
 * expected.
 */
#include "profiles/frame_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace zarvex {
namespace {

std::string Text(TFrameSize size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

// Worked cases: 640x360 into 320x240 scales to 320x180, leaving 60 rows split 30 on top and 30
// below. 1920x1080 into 720x480 gives a height of 405, rounded to 404, so bars of 38. 176x144 into
// 320x240 gives a width of 293, rounded to 292, so 14 at each side.
TEST(FrameGeometryTest, LetterboxFitsThePictureWithEvenBars) {
    const struct {
        TFrameSize Source, Target;
        int Top, Left;
        TFrameSize Inner;
    } cases[] = {
        {{640, 360}, {320, 240}, 30, 0, {320, 180}},
        {{1280, 720}, {320, 240}, 30, 0, {320, 180}},
        {{640, 480}, {320, 180}, 0, 40, {240, 180}},
        {{1920, 1080}, {720, 480}, 38, 0, {720, 404}},
        {{720, 576}, {720, 480}, 0, 60, {600, 480}},
        {{176, 144}, {320, 240}, 0, 14, {292, 240}},
        {{400, 300}, {320, 240}, 0, 0, {320, 240}},
        {{320, 240}, {320, 240}, 0, 0, {320, 240}},
        {{1920, 1080}, {1280, 720}, 0, 0, {1280, 720}},
        {{1920, 1080}, {720, 576}, 86, 0, {720, 404}},
        // 312 / (192 / 272) is 442 exactly; divided in doubles it comes out just below, 440 wide.
        {{312, 192}, {480, 272}, 0, 18, {444, 272}},
        {{1080, 1920}, {320, 240}, 0, 92, {136, 240}},
        // However extreme the shape, some picture is left between the bars.
        {{1000, 1}, {320, 240}, 118, 0, {320, 4}},
        {{1, 1000}, {320, 240}, 0, 158, {4, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(c.Source) + " to " + Text(c.Target));
        EXPECT_EQ(ComputeLetterbox(c.Source, c.Target), (TLetterbox{c.Top, c.Left, c.Inner}));
    }
}

// A part that does not parse as a number takes the source's value ("abcx200" keeps width 640,
// "640x480x360" keeps height 360). An empty part, a missing x, zero or a negative gives invalid,
// and "as source" matches in either case.
TEST(FrameGeometryTest, TypedSizesSplitAtTheFirstX) {
    const TFrameSize source{640, 360};
    const TTargetSize invalid{};
    const TTargetSize asSource{TTargetSize::AsSource, {}};
    const struct {
        const char* Text;
        TTargetSize Expected;
    } cases[] = {
        {"320x240", {TTargetSize::Typed, {320, 240}}},
        {"abcx200", {TTargetSize::Typed, {640, 200}}},
        {"320xabc", {TTargetSize::Typed, {320, 360}}},
        {"640x480x360", {TTargetSize::Typed, {640, 360}}},
        {"as source", asSource},
        {"As Source", asSource},
        {"352x", invalid},
        {"x288", invalid},
        {"320", invalid},
        {"", invalid},
        {"null", invalid},
        {"0x240", invalid},
        {"320x0", invalid},
        {"-320x240", invalid},
        {"320x-240", invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTargetSize(c.Text, source), c.Expected) << '"' << c.Text << '"';
}

// Only the width decides: above 352 it snaps to 704x576, and from 177 to 352 it snaps to 352x288,
// whatever the height; the narrower sizes shown stay as they are.
TEST(FrameGeometryTest, H263SizesSnapUpByWidth) {
    const struct {
        TFrameSize Size, Expected;
    } cases[] = {
        {{480, 360}, {704, 576}},
        {{320, 240}, {352, 288}},
        {{177, 100}, {352, 288}},
        {{353, 100}, {704, 576}},
        {{176, 144}, {176, 144}},
        {{160, 100}, {160, 100}},
        {{128, 96}, {128, 96}},
        {{352, 288}, {352, 288}},
        {{704, 576}, {704, 576}},
        {{160, 120}, {160, 120}},
        // Part of "704x576" but not a size the encoder takes.
        {{704, 57}, {704, 576}},
        {{352, 28}, {352, 288}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapH263Size(c.Size), c.Expected) << Text(c.Size);
}

// 640x360 is wider than 4:3, so keeping 480 of the width cuts 80 per side; 720x576 is taller, so
// keeping 540 rows cuts 18 at top and bottom. The crop is applied first, and its first and third
// values take rows from top and bottom.
TEST(FrameGeometryTest, PanAndScanCutsOneAxisEvenlyTowardsFourByThree) {
    const struct {
        TFrameSize Source;
        TCropMargins Crop;
        TPanScan Expected;
    } cases[] = {
        {{640, 360}, {}, {TPanScan::Sides, 80}},
        {{1920, 1080}, {}, {TPanScan::Sides, 240}},
        {{720, 576}, {}, {TPanScan::TopAndBottom, 18}},
        {{176, 144}, {}, {TPanScan::TopAndBottom, 6}},
        {{640, 480}, {}, {}},
        // Bars of 60 cropped off a 4:3 frame leave 640x360: the sides go so 480x360 stays.
        {{640, 480}, {60, 0, 60, 0}, {TPanScan::Sides, 80}},
        // An uneven side crop is replaced by one amount for both sides.
        {{640, 360}, {0, 50, 0, 10}, {TPanScan::Sides, 80}},
        {{640, 480}, {0, 400, 0, 400}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputePanScan(c.Source, c.Crop), c.Expected) << Text(c.Source);
}

// Whatever the source, the kept picture is as near 4:3 as an even amount per side allows.
TEST(FrameGeometryTest, PanAndScanAmountIsTheNearestEvenOne) {
    const auto distance = [](double width, double height) { return std::abs(width / height - 4.0 / 3.0); };
    // Sweeps a grid of sizes in steps of 38 and 26 instead of using a fixed table.
    for (int width = 96; width <= 2048; width += 38) {
        for (int height = 96; height <= 1536; height += 26) {
            const TPanScan pan = ComputePanScan({width, height}, {});
            // Only an exact 4:3 frame is allowed no cut.
            if (pan.Axis == TPanScan::None) {
                EXPECT_EQ(width * 3, height * 4);
                continue;
            }
            ASSERT_EQ(pan.Amount % 2, 0) << width << "x" << height;
            ASSERT_GE(pan.Amount, 0);
            const bool sides = pan.Axis == TPanScan::Sides;
            EXPECT_EQ(sides, width * 3 > height * 4);
            const auto kept = [&](int amount) {
                return sides ? distance(width - 2 * amount, height) : distance(width, height - 2 * amount);
            };
            // The chosen amount must be no worse than two less or two more; the 1e-12 absorbs
            // rounding when both are equally near.
            EXPECT_LE(kept(pan.Amount), kept(pan.Amount + 2) + 1e-12) << width << "x" << height;
            if (pan.Amount >= 2) {
                EXPECT_LE(kept(pan.Amount), kept(pan.Amount - 2) + 1e-12) << width << "x" << height;
            }
        }
    }
}

// What the encoders take: 4:2:0 pictures need both dimensions even.
TEST(FrameGeometryTest, EvenFrameSizesRoundDownToAtLeastTwo) {
    // Each dimension rounds down to even but never below 2: 721 gives 720, 3 gives 2 and 1 gives
    // 2.
    const struct {
        TFrameSize Size, Even;
    } cases[] = {
        {{721, 405}, {720, 404}},
        {{640, 480}, {640, 480}},
        {{1, 1}, {2, 2}},
        {{3, 1001}, {2, 1000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvenFrameSize(c.Size), c.Even) << Text(c.Size);
}
}  // namespace
}  // namespace zarvex
