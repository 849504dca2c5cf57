// The effects dialog's logic without its widgets: opening values, its buttons, what the preview
// paints, what OK stores; and the preview's crop outline.
#include "editing/watermark_model.h"

#include <gtest/gtest.h>

#include "editing/crop_outline.h"
#include "test_frame.h"

namespace zarvex::test {
namespace {

// WaterMarkTitle keeps a path of up to 55 characters whole. Past that it keeps the first 50, then
// appends "..." and the extension without its dot, followed by two spaces.
TEST(WaterMarkModel, TitleIsTheWholePathUpTo55CharactersElseShortened) {
    const std::string path55 = "/media/films/" + std::string(38, 'a') + ".mp4";  // 55
    const std::string path56 = "/media/films/" + std::string(39, 'a') + ".mp4";  // 56
    ASSERT_EQ(path55.size(), 55u);
    EXPECT_EQ(WaterMarkTitle(path55), "Water Mark  " + path55);
    EXPECT_EQ(WaterMarkTitle(path56), "Water Mark  " + path56.substr(0, 50) + "...mp4  ");
    // Characters, not bytes: a name in Greek letters keeps 50 of them.
    std::string greek = "/";
    for (int i = 0; i < 60; ++i)
        greek += "\xCE\xB1";  // alpha
    // Each alpha is two bytes, so the first 50 characters are the slash plus 49 letters, 1 + 49 *
    // 2 = 99 bytes. The whole path of 65 characters is over 55.
    EXPECT_EQ(WaterMarkTitle(greek + ".avi"), "Water Mark  " + greek.substr(0, 1 + 49 * 2) + "...avi  ");
}

TEST(WaterMarkModel, OpeningShowsTheRecordAndTheFirstEntriesWithoutAText) {
    TlvFilesRecord record;
    record.MarkText = "Zarvex";
    // The four flags are bold, italic, underline and strike-out, in that order, as the checks
    // below show.
    record.MarkFont = {"DejaVu Serif", 20, 0xFF0000, true, false, true, false};
    record.MarkTextHorizPos = 30;
    record.MarkTextVertPos = -5;  // not above 0: the slider shows 0
    record.MarkImage = "/m/logo.bmp";
    record.MarkImageAlpha = 200;
    record.MarkTransparentStyle = 2;
    record.Brightness = 600;  // beyond the slider: at its end
    record.Contrast = -20;
    record.ProcessImage = true;
    const TWaterMarkControls c = ControlsOf(record, "Sans", 0x000000);
    EXPECT_EQ(c.Text, "Zarvex");
    EXPECT_EQ(c.FontName, "DejaVu Serif");
    EXPECT_EQ(c.FontSizeText, "20");
    EXPECT_EQ(c.Colour, 0xFF0000u);
    EXPECT_TRUE(c.Bold && c.Underline && !c.Italic && !c.StrikeOut);
    EXPECT_EQ(c.TextHoriz, 30);
    EXPECT_EQ(c.TextVert, 0);
    EXPECT_EQ(c.ImagePath, "/m/logo.bmp");
    EXPECT_EQ(c.ImageAlpha, 200);
    // A stored MarkTransparentStyle of 2 shows as Style1 cleared.
    EXPECT_FALSE(c.Style1);
    // 600 is held at the slider's top, 512.
    EXPECT_EQ(c.Brightness, 512);
    EXPECT_EQ(c.Contrast, -20);
    // ProcessText stays off although a text is set, because the controls follow the record's flags
    // and not its content.
    EXPECT_TRUE(c.ProcessImage && !c.ProcessText);
    EXPECT_TRUE(TextPlaceEnabled(c) && ImageEnabled(c));

    // A default record takes the given font name and gets size 7, alpha 168 and style 1. With no
    // text and no image, the place and image controls are disabled.
    const TWaterMarkControls fresh = ControlsOf(TlvFilesRecord{}, "Sans", 0x000000);
    EXPECT_EQ(fresh.FontName, "Sans");
    EXPECT_EQ(fresh.FontSizeText, "7");
    EXPECT_EQ(fresh.ImageAlpha, 168);
    EXPECT_TRUE(fresh.Style1);
    EXPECT_FALSE(TextPlaceEnabled(fresh) || ImageEnabled(fresh));
}

TEST(WaterMarkModel, ClearTextClearImageAndReset) {
    TWaterMarkControls c = ControlsOf(TlvFilesRecord{}, "Sans", 0);
    c.Text = "x";
    c.TextHoriz = c.TextVert = 40;
    c.ImagePath = "/m/a.bmp";
    c.ImageHoriz = c.ImageVert = 60;
    c.Brightness = 10;
    c.Contrast = 50;
    c.Saturation = 0;
    c.Exposure = -9;
    c.ProcessText = c.ProcessImage = true;

    // Each action works on its own copy of the same controls, so every check starts from identical
    // values.
    TWaterMarkControls reset = c;
    ResetEffects(reset);
    // Reset puts brightness and saturation at 255 and contrast and exposure at 0, and clears both
    // process flags.
    EXPECT_EQ((std::tuple{reset.Brightness, reset.Contrast, reset.Saturation, reset.Exposure}),
              (std::tuple{255, 0, 255, 0}));
    EXPECT_FALSE(reset.ProcessText || reset.ProcessImage);
    EXPECT_EQ(reset.Text, "x") << "the marks stay";
    EXPECT_EQ(reset.ImagePath, "/m/a.bmp");

    TWaterMarkControls text = c;
    ClearText(text);
    EXPECT_EQ((std::tuple{text.Text, text.TextHoriz, text.TextVert}), (std::tuple{std::string(), 0, 0}));
    EXPECT_EQ(text.ImagePath, c.ImagePath);

    TWaterMarkControls image = c;
    ClearImage(image);
    EXPECT_EQ((std::tuple{image.ImagePath, image.ImageHoriz, image.ImageVert, image.ImageAlpha}),
              (std::tuple{std::string(), 0, 0, 125}))
        << "125, not a new row's 168";
    EXPECT_EQ(image.Text, c.Text);
}

TEST(WaterMarkModel, PreviewPaintsTheControlsPlacedByPercent) {
    TWaterMarkControls c = ControlsOf(TlvFilesRecord{}, "Sans", 0);
    c.Text = "x";
    c.TextHoriz = 50;
    c.TextVert = 25;
    c.ImagePath = "/m/a.bmp";
    c.ImageHoriz = 100;
    c.Style1 = false;
    // Places are percentages of the frame: 50 % of 640 is 320 and 25 % of 480 is 120. ImageStyle 2
    // comes from Style1 being cleared.
    TPaintSettings s = PreviewSettings(c);
    EXPECT_EQ(s.TextPlace.At(640, 480).X, 320);
    EXPECT_EQ(s.TextPlace.At(640, 480).Y, 120);
    EXPECT_EQ(s.ImagePlace.At(640, 480).X, 640) << "at 100 % the image starts beyond the frame";
    EXPECT_EQ(s.ImageStyle, 2);
    EXPECT_EQ(s.Font.Size, 7);
    c.FontSizeText.clear();
    EXPECT_EQ(PreviewSettings(c).Font.Size, 0) << "no size selected: the default text height";
    EXPECT_EQ(TextBoxFontSize(c), 7) << "the text box's (and the stored) font keeps 7";
}

TEST(WaterMarkModel, OkStoresEveryFieldWithThePlacesOfTheLastFrameSize) {
    TWaterMarkControls c = ControlsOf(TlvFilesRecord{}, "Sans", 0);
    c.Text = "Zarvex";
    c.FontName = "DejaVu Sans";
    c.FontSizeText = "24";
    c.Colour = 0x00FF00;
    c.Italic = c.StrikeOut = true;
    c.TextHoriz = 50;
    c.TextVert = 25;
    c.ImagePath = "/m/logo.bmp";
    c.ImageHoriz = 10;
    c.ImageVert = 99;
    c.ImageAlpha = 77;
    c.Style1 = false;
    c.Brightness = 300;
    c.Contrast = -40;
    c.Saturation = 100;
    c.Exposure = 12;
    c.ProcessText = true;

    // The last painted frame was 640 x 480 with the sliders elsewhere (moved while paused).
    TPreviewPainter::TPainted last;
    last.FrameWidth = 640;
    last.FrameHeight = 480;
    last.Text = {1, 2};
    last.Image = {3, 4};
    TlvFilesRecord r;
    // The stored pixel places are worked out from the percentages and the last frame size, not
    // copied from last.Text or last.Image. The image's 10 % of 640 is 64 and its 99 % of 480 is
    // 475.2, stored as 475.
    StoreControls(c, last, r);
    EXPECT_EQ(r.MarkText, "Zarvex");
    EXPECT_EQ(r.MarkFont, (TMarkFont{"DejaVu Sans", 24, 0x00FF00, false, true, false, true}));
    EXPECT_EQ((std::tuple{r.MarkTextX, r.MarkTextY, r.MarkTextHorizPos, r.MarkTextVertPos}),
              (std::tuple{320, 120, 50, 25}));
    EXPECT_EQ((std::tuple{r.MarkImageX, r.MarkImageY, r.MarkImageHorizPos, r.MarkImageVertPos}),
              (std::tuple{64, 475, 10, 99}));
    EXPECT_EQ(r.MarkImage, "/m/logo.bmp");
    EXPECT_EQ(r.MarkImageAlpha, 77);
    EXPECT_EQ(r.MarkTransparentStyle, 2);
    EXPECT_EQ((std::tuple{r.Brightness, r.Contrast, r.Saturation, r.Exposure}),
              (std::tuple{300, -40, 100, 12}));
    EXPECT_TRUE(r.ProcessText);
    EXPECT_FALSE(r.ProcessImage);

    // No frame painted (no preview): the places stay (0, 0), the percentages are kept.
    TlvFilesRecord unseen;
    StoreControls(c, TPreviewPainter::TPainted{}, unseen);
    EXPECT_EQ((std::tuple{unseen.MarkTextX, unseen.MarkTextY, unseen.MarkTextHorizPos}),
              (std::tuple{0, 0, 50}));
    // An empty size box stores the text box's 7.
    c.FontSizeText.clear();
    StoreControls(c, last, r);
    EXPECT_EQ(r.MarkFont.Size, 7);
}

TEST(WaterMarkModel, SeekTargetAndBitmapNames) {
    // SeekTarget scales a slider position to a time and drops the fraction: 50 / 200 of 10 000 001
    // is 2 500 000.25, giving 2 500 000. A maximum of 0 gives 0.
    EXPECT_EQ(SeekTarget(50, 200, 10'000'001), 2'500'000);
    EXPECT_EQ(SeekTarget(200, 200, 10'000'000), 10'000'000);
    EXPECT_EQ(SeekTarget(5, 0, 10'000'000), 0);
    // The extension check ignores case. A bare ".bmp" with no name before it is not a bitmap, and
    // neither is a name ending in bmp with no dot.
    for (const auto& [name, bitmap] :
         std::initializer_list<std::pair<const char*, bool>>{{"/m/logo.bmp", true},
                                                             {"/m/LOGO.BMP", true},
                                                             {"/m/a.Bmp", true},
                                                             {"/m/a.png", false},
                                                             {".bmp", false},
                                                             {"/m/bmp", false}})
        EXPECT_EQ(IsBitmapFileName(name), bitmap) << name;
}

// The outline of the crop: 2 pixels wide, inside (left + 1, top + 1) - (width - right - 2,
// height - bottom - 2), right and bottom edge excluded.
TEST(CropOutline, TwoPixelGreenBandAroundTheCrop) {
    // Both row orders must give the same picture, which checks that the outline follows the view's
    // signed stride.
    for (const TRowOrder order : {TRowOrder::TopDown, TRowOrder::BottomUp}) {
        TTestFrame frame(21, 15, {200, 200, 200}, order);
        DrawCropOutline(frame.View(), {.Top = 1, .Left = 2, .Bottom = 4, .Right = 3});
        // Rectangle (3, 2) - (16, 9): columns 3..15, rows 2..8.
        const TBgrPixel green{0, 128, 0}, grey{200, 200, 200};
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const bool inside = x >= 3 && x < 16 && y >= 2 && y < 9;
                // The band is the outer two columns (3, 4 and 14, 15) and the outer two rows (2, 3
                // and 7, 8) of that rectangle.
                const bool band = inside && (x < 5 || x >= 14 || y < 4 || y >= 7);
                EXPECT_EQ(frame.At(x, y), band ? green : grey) << x << "," << y;
            }
        }
        // A width of 21 uses 63 bytes of the 64-byte row, so the drawing must leave that one
        // padding byte per row untouched.
        EXPECT_TRUE(frame.PaddingIntact());
    }
    // Margins that leave nothing draw nothing.
    TTestFrame small(6, 6, {1, 2, 3});
    // On a 6 x 6 frame these margins give the rectangle (3, 3) - (2, 2), which is empty.
    DrawCropOutline(small.View(), {2, 2, 2, 2});
    // Margins near the int limits must also leave nothing to draw, so the picture still matches a
    // freshly filled frame.
    DrawCropOutline(small.View(), {.Top = 0, .Left = -2000000000, .Bottom = 0, .Right = 2000000000});
    EXPECT_TRUE(small.SamePicture(TTestFrame(6, 6, {1, 2, 3})));
}

}  // namespace
}  // namespace zarvex::test
