// The image mark: the two styles channel by channel, alpha, and where the image is cut or left out.
#include <gtest/gtest.h>

#include "editing/overlay_image.h"
#include "test_frame.h"

namespace zarvex::test {
namespace {

// One pixel case. Style 1 blends by Alpha and any other style multiplies. Frame fills the whole
// frame, Image fills the whole image, and Out is what each covered pixel must become.
struct TBlendCase {
    const char* Name;
    int Style;
    int Alpha;
    TBgrPixel Frame, Image, Out;
};

class OverlayBlend : public testing::TestWithParam<TBlendCase> {};

TEST_P(OverlayBlend, EachChannelWithItsOwn) {
    const TBlendCase& c = GetParam();
    TTestFrame frame(3, 2, c.Frame);
    TTestFrame image(2, 1, c.Image);
    // The 2 x 1 image at (1, 1) lands on the last two pixels of row 1 of the 3 x 2 frame, so both
    // are covered and nothing is cut.
    OverlayImage(frame.View(), image.View(), 1, 1, c.Style, c.Alpha);
    EXPECT_EQ(frame.At(1, 1), c.Out);
    EXPECT_EQ(frame.At(2, 1), c.Out);
    // The four remaining pixels of the frame must keep the frame's colour exactly.
    for (const auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}})
        EXPECT_EQ(frame.At(x, y), c.Frame) << x << "," << y << " is outside the image";
}

// Worked case BlendAlpha168 in blue: (88 x 100 + 168 x 200) >> 8 = 42400 >> 8 = 165. The shift
// truncates, which is why alpha 255 gives 199 and 254 instead of 200 and 255. An alpha outside 0
// to 255 gives the same result as the nearest end. Multiply grey: 200 x 128 / 255 = 100.4, which
// gives 100.
INSTANTIATE_TEST_SUITE_P(
    Styles, OverlayBlend,
    testing::Values(
        // ((256 - alpha) x frame + alpha x image) >> 8
        TBlendCase{"BlendAlpha0", 1, 0, {100, 0, 255}, {200, 255, 0}, {100, 0, 255}},
        TBlendCase{"BlendAlpha255", 1, 255, {100, 0, 255}, {200, 255, 0}, {199, 254, 0}},
        TBlendCase{"BlendAlpha128", 1, 128, {100, 0, 255}, {200, 255, 0}, {150, 127, 127}},
        TBlendCase{"BlendAlpha168", 1, 168, {100, 50, 255}, {200, 255, 0}, {165, 184, 87}},
        TBlendCase{"BlendAlphaAbove255IsClamped", 1, 300, {100, 0, 255}, {200, 255, 0}, {199, 254, 0}},
        TBlendCase{"BlendAlphaBelow0IsClamped", 1, -40, {100, 0, 255}, {200, 255, 0}, {100, 0, 255}},
        // frame x image div 255, whatever alpha says
        TBlendCase{"MultiplyWhite", 2, 168, {100, 0, 255}, {255, 255, 255}, {100, 0, 255}},
        TBlendCase{"MultiplyBlack", 2, 168, {100, 0, 255}, {0, 0, 0}, {0, 0, 0}},
        TBlendCase{"MultiplyGrey", 2, 0, {100, 200, 255}, {128, 128, 128}, {50, 100, 128}},
        TBlendCase{"MultiplyIgnoresAlpha", 2, 255, {100, 200, 255}, {128, 128, 128}, {50, 100, 128}},
        TBlendCase{"AnyOtherStyleMultiplies", 7, 255, {100, 200, 255}, {128, 128, 128}, {50, 100, 128}}),
    [](const testing::TestParamInfo<TBlendCase>& info) { return info.param.Name; });

// Where the image's top-left corner goes, and how much of the 4 x 3 image is expected to land
// inside the 8 x 6 frame.
struct TPlaceCase {
    const char* Name;
    int X, Y;
    int Columns, Rows;  // of the image that land in the frame
};

class OverlayPlace : public testing::TestWithParam<TPlaceCase> {};

// A black 4 x 3 image multiplied onto an 8 x 6 grey frame: the covered pixels turn black.
TEST_P(OverlayPlace, CutAtTheRightAndBottomEdges) {
    const TPlaceCase& c = GetParam();
    TTestFrame frame(8, 6, {90, 90, 90});
    const TTestFrame image(4, 3, {0, 0, 0});
    TTestFrame copy = image;
    OverlayImage(frame.View(), copy.View(), c.X, c.Y, 2, 255);
    int painted = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // CutBoth at (7, 4) expects only column 7 in rows 4 and 5, which is two pixels. A
            // negative place expects nothing at all, so the image is left out instead of being cut
            // at the left or top.
            const bool inside = x >= c.X && x < c.X + c.Columns && y >= c.Y && y < c.Y + c.Rows;
            EXPECT_EQ(frame.At(x, y), (inside ? TBgrPixel{} : TBgrPixel{90, 90, 90})) << x << "," << y;
            painted += inside;
        }
    }
    EXPECT_EQ(painted, c.Columns * c.Rows);
    EXPECT_TRUE(frame.PaddingIntact());
}

// FarBeyond puts the corner at the largest int, where adding the image's size would leave int
// range; nothing may be painted.
INSTANTIATE_TEST_SUITE_P(
    Places, OverlayPlace,
    testing::Values(TPlaceCase{"Inside", 1, 2, 4, 3}, TPlaceCase{"TopLeft", 0, 0, 4, 3},
                    TPlaceCase{"CutRight", 6, 1, 2, 3}, TPlaceCase{"CutBottom", 2, 5, 4, 1},
                    TPlaceCase{"CutBoth", 7, 4, 1, 2}, TPlaceCase{"AtTheFrameWidth", 8, 0, 0, 0},
                    TPlaceCase{"BelowTheFrame", 0, 6, 0, 0}, TPlaceCase{"LeftOfTheFrame", -1, 0, 0, 0},
                    TPlaceCase{"AboveTheFrame", 0, -2, 0, 0},
                    TPlaceCase{"FarBeyond", 2147483647, 2147483647, 0, 0}),
    [](const testing::TestParamInfo<TPlaceCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zarvex::test
