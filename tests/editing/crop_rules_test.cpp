#include "editing/crop_rules.h"

#include <gtest/gtest.h>

#include "editing/fit_rect.h"
#include "editing/frame_copy.h"

namespace zarvex {
namespace {

void PrintTo(const TFitRect& r, std::ostream* out) {
    *out << "(" << r.X << ", " << r.Y << ") " << r.Width << " x " << r.Height;
}

TEST(FitRect, FillsOneSideAndCentresTheOther) {
    struct Case {
        int BitmapWidth, BitmapHeight, ImageWidth, ImageHeight;
        TFitRect Fit;
    };
    const Case cases[] = {
        {320, 240, 389, 210, {54, 0, 281, 210}},  // 4:3 fills the height: margins round(54.5) = 54, to even
        {640, 240, 389, 210, {0, 32, 389, 146}},  // wide: fills the width, margins round(32.06)
        {389, 210, 389, 210, {0, 0, 389, 210}},   // the image's own size
        {38, 21, 389, 210, {4, 0, 381, 210}},     // small pictures grow; round(4.5) = 4
        {640, 480, 370, 253, {16, 0, 338, 253}},  // the crop window: (16, 0) to (354, 253)
        // Nothing to fit, or nowhere to fit it: nothing is drawn.
        {0, 240, 370, 253, {}},
        {640, 480, 0, 253, {}},
        {640, 480, 370, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRect(c.BitmapWidth, c.BitmapHeight, c.ImageWidth, c.ImageHeight), c.Fit)
            << c.BitmapWidth << "x" << c.BitmapHeight << " in " << c.ImageWidth << "x" << c.ImageHeight;
}

TEST(CropRules, PreviewMarginsBecomeEvenSourcePixels) {
    const TFitRect picture = CropPictureRect({640, 480});
    EXPECT_EQ(picture, (TFitRect{17, 1, 336, 251}));
    // Up 10, Left 20: even(Round(10 x 480 / 251)) = even(19) = 18, even(Round(20 x 640 / 336)) = 38.
    EXPECT_EQ(SourceCrop({10, 20, 0, 0}, picture, {640, 480}), (TCropMargins{18, 38, 0, 0}));
    // The same size as the picture: 1 preview pixel loses its odd pixel.
    const TFitRect same{0, 0, 336, 251};
    EXPECT_EQ(SourceCrop({1, 2, 3, 5}, same, {336, 251}), (TCropMargins{0, 2, 2, 4}));
    // No picture rectangle or no source size: zeros, no division by zero.
    EXPECT_EQ(SourceCrop({10, 20, 30, 40}, {}, {640, 480}), TCropMargins{});
    EXPECT_EQ(SourceCrop({10, 20, 30, 40}, picture, {0, 0}), TCropMargins{});
    EXPECT_EQ(CropPictureRect({0, 0}), TFitRect{});
    // Back to the preview: margins that OK turns into the same crop (9 would give 16, so 10), or
    // the nearest when none does (an odd crop).
    EXPECT_EQ(PreviewMargins({18, 38, 0, 0}, picture, {640, 480}), (TCropMargins{10, 20, 0, 0}));
    EXPECT_EQ(PreviewMargins({0, 0, 19, 0}, picture, {640, 480}), (TCropMargins{0, 0, 10, 0}));
}

TEST(CropRules, OkStoresEightFieldsAndAZoomMode) {
    const struct {
        const char *Before, *After;
    } zooms[] = {{"lbox", "lbox"}, {"orig", "orig"}, {"cent", "cent"},
                 {"pan", "full"},  {"full", "full"}, {"", "full"}};
    for (const auto& z : zooms)
        EXPECT_EQ(ZoomModeAfterCrop(z.Before), z.After) << z.Before;

    TlvFilesRecord record;
    record.ZoomMode = "pan";
    StoreCrop(record, {10, 20, 4, 6}, CropPictureRect({640, 480}), {640, 480});
    EXPECT_EQ(
        (TCropMargins{record.CropEditTop, record.CropEditLeft, record.CropEditBottom, record.CropEditRight}),
        (TCropMargins{10, 20, 4, 6}));
    EXPECT_EQ((TCropMargins{record.CropTop, record.CropLeft, record.CropBottom, record.CropRight}),
              (TCropMargins{18, 38, 8, 10}));
    EXPECT_EQ(record.ZoomMode, "full");

    // The command line's margins are source pixels: made even, shown in the preview's pixels.
    TlvFilesRecord typed;
    StoreCommandLineCrop(typed, {19, 38, 0, 7}, {640, 480});
    EXPECT_EQ((TCropMargins{typed.CropTop, typed.CropLeft, typed.CropBottom, typed.CropRight}),
              (TCropMargins{18, 38, 0, 6}));
    EXPECT_EQ(
        (TCropMargins{typed.CropEditTop, typed.CropEditLeft, typed.CropEditBottom, typed.CropEditRight}),
        (TCropMargins{10, 20, 0, 3}));
}

class CropBandTest : public testing::Test {
protected:
    TCropBand band{CropPictureRect({640, 480})};  // picture (17, 1) 336 x 251
};

TEST_F(CropBandTest, SpinBoxesPlaceTheBandAndStopAtTenPixels) {
    band.Restore({10, 20, 0, 0});
    EXPECT_EQ(band.Band(), (TFitRect{37, 11, 316, 241}));
    EXPECT_EQ(band.SpinChanged(TCropSide::Right, 30), 30);
    EXPECT_EQ(band.Band(), (TFitRect{37, 11, 286, 241}));
    EXPECT_EQ(band.SpinChanged(TCropSide::Left, -3), 0);  // negative: 0
    EXPECT_EQ(band.Band().X, 17);

    // Up to a band 10 high: the arrow that would make it smaller is refused, the other still works.
    EXPECT_EQ(band.SpinChanged(TCropSide::Top, 241), 241);
    EXPECT_EQ(band.Band().Height, 10);
    EXPECT_EQ(band.SpinChanged(TCropSide::Top, 242), 241);
    EXPECT_EQ(band.SpinChanged(TCropSide::Bottom, 1), 0);
    EXPECT_EQ(band.Band().Height, 10);
    EXPECT_EQ(band.SpinChanged(TCropSide::Top, 240), 240);
    EXPECT_EQ(band.Band().Height, 11);
    EXPECT_EQ(band.Margins(), (TCropMargins{240, 0, 0, 30}));

    band.Reset();
    EXPECT_EQ(band.Band(), band.Picture());
    EXPECT_EQ(band.Margins(), TCropMargins{});
}

TEST_F(CropBandTest, DraggingPastAnEdgePinsTheBand) {
    band.Restore({0, 0, 0, 20});  // (17, 1) 316 x 251
    band.Pressed();
    // Moved 40 to the right: its right edge goes onto the picture's, its left back to the press.
    EXPECT_EQ(band.Dragged({57, 1, 316, 251}), (TFitRect{17, 1, 336, 251}));
    EXPECT_EQ(band.Margins(), TCropMargins{});

    // Inside the picture the band goes where it is dragged, and the margins follow.
    band.Restore({20, 20, 20, 20});
    band.Pressed();
    EXPECT_EQ(band.Dragged({47, 31, 296, 211}), (TFitRect{47, 31, 296, 211}));
    EXPECT_EQ(band.Margins(), (TCropMargins{30, 30, 10, 10}));
    // Past the top: onto the picture's top. Past the left: back to the last accepted left margin.
    band.Pressed();
    EXPECT_EQ(band.Dragged({47, -5, 296, 211}), (TFitRect{47, 1, 296, 211}));
    EXPECT_EQ(band.Dragged({0, 1, 296, 211}), (TFitRect{47, 1, 296, 211}));
    // Past the right and the bottom together: both edges pinned from the press's corner.
    band.Pressed();
    EXPECT_EQ(band.Dragged({100, 100, 296, 211}), (TFitRect{47, 1, 306, 251}));
    EXPECT_EQ(band.Margins(), (TCropMargins{0, 30, 0, 0}));
}

TEST(FrameCopy, TheTimerTakesOnlyANewFrame) {
    TBgrImage frame;
    frame.Resize(4, 2);
    frame.Row(1)[3] = 77;
    TFrameCopy copy;
    TBgrImage shown;
    EXPECT_FALSE(copy.TakeNewest(shown));
    copy.Store(frame);
    ASSERT_TRUE(copy.TakeNewest(shown));
    EXPECT_EQ(shown.Width(), 4);
    EXPECT_EQ(shown.Row(1)[3], 77);
    EXPECT_FALSE(copy.TakeNewest(shown));  // nothing new: the timer keeps what it drew
    EXPECT_EQ(shown.Row(1)[3], 77);
}

}  // namespace
}  // namespace zarvex
