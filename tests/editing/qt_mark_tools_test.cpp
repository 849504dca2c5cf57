// Text through QPainter and bitmap files through Qt's reader, and the order of the paint steps
// shown with a red text over a blue image.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "editing/paint_sequence.h"
#include "paint_test_support.h"
#include "test_media.h"

namespace zarvex::test {
namespace {

// Colour is 0xRRGGBB, so the default 0xFF0000 is expected below as the BGR pixel {0, 0, 255}.
TMarkFont Font(int points, std::uint32_t colour = 0xFF0000) {
    TMarkFont font;
    font.Name = "DejaVu Sans";
    font.Size = points;
    font.Colour = colour;
    return font;
}

// Draws through the run's Qt text painter directly, without the paint sequence.
void Draw(TTestFrame& frame, const std::string& text, const TMarkFont& font, int x, int y) {
    QtTools().Tools().Text->DrawText(frame.View(), text, font, x, y);
}

TEST(QtTextPainter, PointsBecomePixelsAtTheScreenResolution) {
    struct TCase {
        double Points, Dpi;
        int Pixels;
    };
    // Pixels are points x dpi / 72, so 8 pt at 96 dpi is 10.67 and gives 11. The cases expect
    // halves to go to the even neighbour (7.5 to 8, 4.5 to 4). They expect a positive size under
    // one pixel to give 1, and zero or negative points to give 0.
    for (const TCase& c : {TCase{8, 96, 11}, TCase{12, 96, 16}, TCase{7.5, 96, 10}, TCase{5, 108, 8},  // 7.5
                           TCase{3, 108, 4},                                                           // 4.5
                           TCase{1, 10, 1}, TCase{0, 96, 0}, TCase{-3, 96, 0}})
        EXPECT_EQ(FontPixelSize(c.Points, c.Dpi), c.Pixels) << c.Points << " pt at " << c.Dpi << " dpi";
    // Later sizes, such as 24 pt being 32 pixels, assume this 96 dpi.
    EXPECT_EQ(QtTools().Dpi(), 96.0) << "the offscreen platform's screen";
}

// The text's box starts at (x, y); only glyphs are drawn, no background; its size in pixels comes
// from the points and not from the frame.
TEST(QtTextPainter, GlyphsOnlyWithTheTopLeftCornerAtThePlace) {
    const TBgrPixel blue{255, 0, 0};
    std::vector<std::pair<int, int>> relative;
    // The same text on two frame sizes must give the same glyphs, so the pixel size cannot depend
    // on the frame.
    for (const auto [width, height] : {std::pair{200, 80}, {900, 500}}) {
        TTestFrame frame(width, height, blue);
        const TTestFrame before = frame;
        Draw(frame, "Hi", Font(24), 30, 20);
        const std::vector<std::pair<int, int>> changed = Changed(before, frame);
        ASSERT_FALSE(changed.empty());
        int top = height, bottom = 0, left = width;
        for (const auto [x, y] : changed) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
        }
        EXPECT_GE(left, 30);
        EXPECT_GE(top, 20);
        // The first inked row must lie within 12 pixels below the place, the room above a capital
        // letter.
        EXPECT_LT(top, 20 + 12) << "the ascent above a capital";
        // 24 points at 96 dpi are 32 pixels; a capital H of DejaVu Sans is 0.73 of that.
        EXPECT_NEAR(bottom - top + 1, 23, 2);
        EXPECT_EQ(frame.At(30, 20), blue) << "no background box";
        // Fewer than 600 changed pixels is less than half of a 30 x 40 box.
        EXPECT_LT(changed.size(), 30u * 40u / 2) << "glyphs, not a filled box";
        std::vector<std::pair<int, int>> here;
        for (const auto [x, y] : changed)
            if (x < 200 && y < 80) here.emplace_back(x, y);
        if (relative.empty())
            relative = here;
        else
            EXPECT_EQ(here, relative) << "the same glyphs on a larger frame";
    }
}

TEST(QtTextPainter, PaddedAndBottomUpFramesGetTheSameText) {
    // Width 101 gives 303 bytes per row, padded to 304; the second frame stores its rows bottom
    // up.
    TTestFrame topDown(101, 40, {20, 40, 60}), bottomUp(101, 40, {20, 40, 60}, TRowOrder::BottomUp);
    for (TTestFrame* frame : {&topDown, &bottomUp})
        Draw(*frame, "Zarvex 3", Font(14, 0xFFFF00), 3, 5);
    EXPECT_TRUE(topDown.SamePicture(bottomUp));
    EXPECT_TRUE(topDown.PaddingIntact());
    EXPECT_TRUE(bottomUp.PaddingIntact());
    // Guards against both frames passing only because no text was drawn.
    EXPECT_FALSE(topDown.SamePicture(TTestFrame(101, 40, {20, 40, 60})));
}

TEST(QtTextPainter, EachStyleChangesTheGlyphs) {
    const auto ink = [](const TMarkFont& font) { return InkCore(220, 60, "Style", font, 4, 4); };
    const std::vector<std::pair<int, int>> regular = ink(Font(20));
    ASSERT_FALSE(regular.empty());
    // Each style flag in turn, set through a pointer to member on a fresh regular font.
    for (bool TMarkFont::*style :
         {&TMarkFont::Bold, &TMarkFont::Italic, &TMarkFont::Underline, &TMarkFont::StrikeOut}) {
        TMarkFont font = Font(20);
        font.*style = true;
        EXPECT_NE(ink(font), regular);
    }
    TMarkFont bold = Font(20);
    bold.Bold = true;
    // Bold glyphs have more fully covered pixels than regular ones.
    EXPECT_GT(ink(bold).size(), regular.size());
}

TEST(QtTextPainter, TextBeyondTheFrameIsCutOrLeftOut) {
    TTestFrame frame(60, 30, {9, 9, 9});
    const TTestFrame before = frame;
    // A place at x = 60 or y = 30 lies just past the 60 x 30 frame, and an empty text has no
    // glyphs; none of the three may change a pixel.
    Draw(frame, "far", Font(12), 60, 0);
    Draw(frame, "far", Font(12), 0, 30);
    Draw(frame, "", Font(12), 0, 0);
    EXPECT_TRUE(frame.SamePicture(before));
    Draw(frame, "WWWWWWWWWW", Font(12), 40, 20);  // cut at the right and the bottom
    EXPECT_FALSE(frame.SamePicture(before));
    EXPECT_TRUE(frame.PaddingIntact());
}

class QtMarkImageReader : public testing::Test {
protected:
    std::string Save(const QImage& image, const std::string& name, const char* format = "BMP") {
        const std::string path = folder_.Path(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), format));
        return path;
    }
    testmedia::TTempFolder folder_;
};

TEST_F(QtMarkImageReader, ReadsBitmapFilesAsBlueGreenRed) {
    QImage picture(5, 3, QImage::Format_RGB32);  // an odd width, so the file's rows are padded
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixelColor(x, y, QColor(x * 50, y * 100, 7));
    // The same picture saved as 24-bit, 32-bit and 8-bit indexed bitmaps must read back alike; its
    // 15 colours fit an 8-bit palette.
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_Indexed8}) {
        SCOPED_TRACE(format);
        const std::string path = Save(picture.convertToFormat(format), "mark.bmp");
        TBgrImage image;
        QtTools().Tools().Images->Read(path, image);
        ASSERT_EQ(image.Width(), 5);
        ASSERT_EQ(image.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const std::uint8_t* p = image.Row(y) + x * 3;
                EXPECT_EQ((TBgrPixel{p[0], p[1], p[2]}), (TBgrPixel{7, y * 100, x * 50})) << x << "," << y;
            }
    }
}

TEST_F(QtMarkImageReader, RefusesWhatIsNoBitmapFileNamingTheFile) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string bmp = Save(picture, "good.bmp");
    std::ifstream in(bmp, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto write = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder_.Path(name), std::ios::binary) << content;
        return folder_.Path(name);
    };
    for (const std::string& path :
         {folder_.Path("missing.bmp"), Save(picture, "png.bmp", "PNG"), write("text.bmp", "just some text"),
          write("empty.bmp", ""), write("cut.bmp", bytes.substr(0, 40)), folder_.Path("")}) {
        SCOPED_TRACE(path);
        TBgrImage image;
        try {
            QtTools().Tools().Images->Read(path, image);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            // rfind at 0 returns 0 only when the message starts with the prefix naming the path;
            // the reason after the prefix may vary.
            EXPECT_EQ(std::string(error.what()).rfind("Cannot read the mark image " + path + ": ", 0), 0u)
                << error.what();
        }
    }
}

// A red text partly covered by a blue image on a green frame, with half saturation as the colour
// step: a pixel painted before the colour step comes out greyer.
TEST(PaintOrder, RedTextOverABlueImage) {
    struct TColours {
        TBgrPixel TextAlone, Overlap, ImageAlone;
    };
    // Blue is the blue image blended at alpha 255 onto green: (1 x 0 + 255 x 255) >> 8 = 254 for
    // blue, and (1 x 255 + 255 x 0) >> 8 = 0 for green.
    const TBgrPixel red{0, 0, 255}, blue{254, 0, 0}, greyRed{42, 42, 170}, greyBlue{169, 42, 42};
    struct TCase {
        bool ProcessText, ProcessImage;
        TColours Expected;
    };
    // ProcessText and ProcessImage move the text or the image ahead of the colour step, which then
    // greys it. A mark painted after the colour step keeps its pure colour.
    const TCase cases[] = {
        {false, false, {red, blue, blue}},           // colour, exposure, text, image
        {true, false, {greyRed, blue, blue}},        // text, colour, exposure, image
        {false, true, {red, red, greyBlue}},         // image, colour, exposure, text: text on top
        {true, true, {greyRed, greyBlue, greyBlue}}  // text, image, colour, exposure
    };
    TMarkFont font = Font(28);
    font.Bold = true;
    const std::vector<std::pair<int, int>> core = InkCore(160, 60, "IIIIII", font, 4, 8);
    ASSERT_GT(core.size(), 200u);
    // The image at (40, 0) is 40 wide and as tall as the frame, so it covers columns 40 to 79 of
    // every row.
    const auto inImage = [](int x, int y) { return x >= 40 && x < 80; };
    TTestFrame image(40, 60, {255, 0, 0});
    const TBgrView imageView = image.View();
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ProcessText " << c.ProcessText << ", ProcessImage " << c.ProcessImage);
        TTestFrame frame(160, 60, {0, 255, 0});
        TPaintSettings settings;
        settings.Brightness = 256;
        settings.Saturation = 128;
        settings.ProcessText = c.ProcessText;
        settings.ProcessImage = c.ProcessImage;
        settings.Text = "IIIIII";
        settings.Font = font;
        settings.TextPlace = {4, 8};
        settings.ImagePlace = {40, 0};
        settings.ImageAlpha = 255;
        PaintEffectsAndMarks(frame.View(), settings, &imageView, QtTools().Tools().Text);
        int textAlone = 0, overlap = 0;
        for (const auto [x, y] : core) {
            const bool covered = inImage(x, y);
            EXPECT_EQ(frame.At(x, y), covered ? c.Expected.Overlap : c.Expected.TextAlone) << x << "," << y;
            ++(covered ? overlap : textAlone);
        }
        // Both parts of the text need enough pixels for the colour checks to mean something.
        EXPECT_GT(overlap, 50);
        EXPECT_GT(textAlone, 50);
        // (60, 55) is inside the image but below the text, so it shows the image alone.
        EXPECT_EQ(frame.At(60, 55), c.Expected.ImageAlone) << "below the text";
    }
}

}  // namespace
}  // namespace zarvex::test
