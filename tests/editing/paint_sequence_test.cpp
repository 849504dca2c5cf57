// The paint sequence without a text renderer: when each step runs, that colour and exposure share
// one pass, where the marks go, and that every routine walks odd widths and bottom-up rows alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/color_effects.h"
#include "editing/overlay_image.h"
#include "editing/paint_sequence.h"
#include "test_frame.h"

namespace zarvex::test {
namespace {

// Remembers the calls and paints a one-pixel dot at the anchor, so that the order shows.
class TDotPainter : public ITextPainter {
public:
    struct TCall {
        std::string Text;
        int X, Y;
    };
    void DrawText(TBgrView frame, const std::string& text, const TMarkFont& font, int x, int y) override {
        Calls.push_back({text, x, y});
        if (x >= 0 && y >= 0 && x < frame.Width && y < frame.Height) {
            std::uint8_t* p = frame.Row(y) + x * 3;
            p[0] = font.Colour & 0xFF;
            p[1] = (font.Colour >> 8) & 0xFF;
            p[2] = (font.Colour >> 16) & 0xFF;
        }
    }
    std::vector<TCall> Calls;
};

// A picture with every kind of pixel the routines treat differently.
TTestFrame Varied(int width, int height, TRowOrder order = TRowOrder::TopDown) {
    TTestFrame frame(width, height, {}, order);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.Set(x, y, {(x * 37 + y * 11) % 256, (x * 5 + y * 91) % 256, (x * 200 + y * 3) % 256});
    return frame;
}

TEST(PaintSequence, NeutralValuesAndNoMarksLeaveTheFrameAlone) {
    // Brightness 255 would turn level 255 into 254 if the colour step ran.
    TTestFrame frame = Varied(9, 4);
    frame.Set(0, 0, {255, 255, 255});
    const TTestFrame before = frame;
    TDotPainter text;
    PaintEffectsAndMarks(frame.View(), TPaintSettings{}, nullptr, &text);
    EXPECT_TRUE(frame.SamePicture(before));
    EXPECT_TRUE(text.Calls.empty());
}

TEST(PaintSequence, ColourAndExposureInOnePassEqualTheRoutinesOneAfterTheOther) {
    struct TCase {
        int Brightness, Contrast, Saturation, Exposure;
    };
    for (const TCase& c : {TCase{255, 0, 255, 100}, TCase{300, -40, 180, -120}, TCase{0, 0, 255, 512},
                           TCase{512, 100, 512, -255}, TCase{255, 0, 255, 0}, TCase{256, 0, 256, 37}}) {
        TPaintSettings settings;
        settings.Brightness = c.Brightness;
        settings.Contrast = c.Contrast;
        settings.Saturation = c.Saturation;
        settings.Exposure = c.Exposure;
        TTestFrame sequence = Varied(17, 5), routines = Varied(17, 5);
        PaintEffectsAndMarks(sequence.View(), settings, nullptr, nullptr);
        if (c.Brightness != 255 || c.Contrast != 0 || c.Saturation != 255)
            ApplyColorEffects(routines.View(), c.Brightness, c.Contrast, c.Saturation);
        if (c.Exposure != 0) ApplyExposure(routines.View(), static_cast<float>(c.Exposure));
        EXPECT_TRUE(sequence.SamePicture(routines))
            << c.Brightness << " " << c.Contrast << " " << c.Saturation << " " << c.Exposure;
    }
}

// Marks placed by percent land at Trunc(size x % / 100) of the frame painted; at 100 % the image
// starts at the frame's edge and nothing of it shows.
TEST(PaintSequence, MarksPlacedByPercentFollowTheFrameSize) {
    struct TCase {
        int Width, Height, Horiz, Vert, X, Y;
    };
    for (const TCase& c : {TCase{640, 480, 50, 25, 320, 120}, TCase{101, 33, 33, 67, 33, 22},
                           TCase{640, 480, 100, 100, 640, 480}, TCase{640, 480, 0, 0, 0, 0},
                           TCase{640, 480, 250, -5, 640, 0}}) {
        TTestFrame frame(c.Width, c.Height, {200, 200, 200});
        const TTestFrame before = frame;
        TPaintSettings settings;
        settings.Text = "mark";
        settings.TextPlace = {7, 7, c.Horiz, c.Vert, true};
        settings.ImagePlace = {7, 7, c.Horiz, c.Vert, true};
        settings.ImageStyle = 2;
        TTestFrame image(2, 2, {0, 0, 0});
        const TBgrView imageView = image.View();
        TDotPainter text;
        PaintEffectsAndMarks(frame.View(), settings, &imageView, &text);
        ASSERT_EQ(text.Calls.size(), 1u);
        EXPECT_EQ(text.Calls[0].X, c.X) << c.Width << "x" << c.Height << " at " << c.Horiz << "%";
        EXPECT_EQ(text.Calls[0].Y, c.Y) << c.Width << "x" << c.Height << " at " << c.Vert << "%";
        const bool shows = c.X < c.Width && c.Y < c.Height;
        if (shows) {
            EXPECT_EQ(frame.At(c.X, c.Y), TBgrPixel{}) << "the black image covers the text's dot";
        } else {
            EXPECT_TRUE(frame.SamePicture(before));
        }
    }
    // Stored pixel places are used as they are.
    TTestFrame frame(64, 48);
    TPaintSettings settings;
    settings.Text = "mark";
    settings.TextPlace = {12, 34, 50, 50, false};
    TDotPainter text;
    PaintEffectsAndMarks(frame.View(), settings, nullptr, &text);
    ASSERT_EQ(text.Calls.size(), 1u);
    EXPECT_EQ(text.Calls[0].X, 12);
    EXPECT_EQ(text.Calls[0].Y, 34);
}

// Every routine gives the same picture on rows padded to 4 bytes (odd widths) and on rows stored
// bottom up, and never writes into the padding.
TEST(PaintSequence, OddWidthsAndBottomUpRowsGiveTheSamePicture) {
    TPaintSettings all;
    all.Brightness = 300;
    all.Contrast = 30;
    all.Saturation = 100;
    all.Exposure = 60;
    all.ImagePlace = {3, 2};
    all.ImageAlpha = 90;
    const std::vector<std::pair<const char*, std::function<void(TBgrView)>>> routines = {
        {"colour", [](TBgrView f) { ApplyColorEffects(f, 300, 30, 100); }},
        {"exposure", [](TBgrView f) { ApplyExposure(f, -80.f); }},
        {"blend",
         [](TBgrView f) {
             TTestFrame image = Varied(5, 3);
             OverlayImage(f, image.View(), 4, 1, 1, 90);
         }},
        {"multiply",
         [](TBgrView f) {
             TTestFrame image = Varied(3, 7, TRowOrder::BottomUp);
             OverlayImage(f, image.View(), 2, 0, 2, 0);
         }},
        {"sequence",
         [&](TBgrView f) {
             TTestFrame image = Varied(4, 4);
             const TBgrView view = image.View();
             PaintEffectsAndMarks(f, all, &view, nullptr);
         }},
    };
    for (const auto& [name, apply] : routines) {
        for (const int width : {1, 5, 101}) {
            SCOPED_TRACE(std::string(name) + ", width " + std::to_string(width));
            TTestFrame reference = Varied(width, 6), bottomUp = Varied(width, 6, TRowOrder::BottomUp);
            ASSERT_TRUE(reference.SamePicture(bottomUp));
            apply(reference.View());
            apply(bottomUp.View());
            EXPECT_TRUE(reference.SamePicture(bottomUp));
            EXPECT_TRUE(reference.PaddingIntact());
            EXPECT_TRUE(bottomUp.PaddingIntact());
        }
    }
}

}  // namespace
}  // namespace zarvex::test
