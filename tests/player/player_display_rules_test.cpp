// The display's rules as plain functions: the surface size, the picture's rectangle, the due time
// of each picture, dropping and skipping, the waveform and subtitle blending.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "player/display_geometry.h"
#include "player/picture_timing.h"
#include "player/subtitle_blend.h"
#include "player/surface_picture.h"
#include "player/video_clocks.h"
#include "player/waveform.h"

namespace zarvex {

void PrintTo(const TSurfaceRect& rect, std::ostream* out) {
    *out << rect.Left << "," << rect.Top << " " << rect.Width << "x" << rect.Height;
}

namespace {

TEST(DisplayGeometryTest, TheSurfaceSizeComesFromTheScreenSizeThePictureOrAFallback) {
    const struct {
        int ScreenWidth, ScreenHeight, PictureWidth, PictureHeight;
        TSurfaceSize Expected;
    } cases[] = {
        {500, 300, 320, 240, {500, 300}},  // the player's screen size first
        {500, 0, 320, 240, {500, 0}},      // taken as it is: nothing can be drawn into it
        {0, 300, 320, 240, {320, 240}},    // a width of 0 means none
        {0, 0, 321, 241, {320, 240}},      // the picture's size, even
        {0, 0, 1, 1, {640, 480}},          // no picture that can be shown
        {0, 0, -1, -1, {640, 480}},        // sound only
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreferredSurfaceSize(c.ScreenWidth, c.ScreenHeight, c.PictureWidth, c.PictureHeight),
                  c.Expected)
            << c.ScreenWidth << "x" << c.ScreenHeight << " " << c.PictureWidth << "x" << c.PictureHeight;
    }
}

TEST(DisplayGeometryTest, ThePictureKeepsItsAspectCentredInTheArea) {
    const struct {
        const char* Case;
        float Setting;
        TSurfaceSize Output;
        int Width, Height, SampleNum, SampleDen;
        std::optional<TSurfaceRect> Expected;
    } cases[] = {
        {"16:15 pixels of PAL fill a 4:3 area",
         0,
         {400, 300},
         720,
         576,
         16,
         15,
         TSurfaceRect{0, 0, 400, 300}},
        {"4:3 in a wide area: bars left and right",
         0,
         {400, 200},
         320,
         240,
         0,
         1,
         TSurfaceRect{67, 0, 266, 200}},
        {"16:9 in a 4:3 area: limited by the width",
         0,
         {400, 300},
         1280,
         720,
         1,
         1,
         TSurfaceRect{0, 38, 400, 224}},
        {"a forced ratio wins over the picture's",
         2.0f,
         {400, 300},
         320,
         240,
         0,
         1,
         TSurfaceRect{0, 50, 400, 200}},
        {"below 0 fills the area", -1.0f, {400, 300}, 1280, 720, 1, 1, TSurfaceRect{0, 0, 400, 300}},
        {"filling an odd width keeps an even one",
         -1.0f,
         {401, 300},
         320,
         240,
         1,
         1,
         TSurfaceRect{0, 0, 400, 300}},
        {"a sample aspect that is not positive counts as 1",
         0,
         {320, 240},
         320,
         240,
         -4,
         3,
         TSurfaceRect{0, 0, 320, 240}},
        {"a picture without height has no aspect", 0, {400, 300}, 320, 0, 1, 1, std::nullopt},
        {"no area to draw in", 0, {0, 0}, 320, 240, 1, 1, std::nullopt},
        {"an area less than two pixels wide", 0, {1, 300}, 320, 240, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> aspect =
            DisplayAspect(c.Setting, c.Output, c.Width, c.Height, c.SampleNum, c.SampleDen);
        const std::optional<TSurfaceRect> rect = aspect ? DisplayRect(c.Output, *aspect) : std::nullopt;
        EXPECT_EQ(rect, c.Expected) << c.Case;
    }
    // The offsets move the centred rectangle.
    EXPECT_EQ(DisplayRect({400, 200}, 4.0 / 3.0, 5, 7), (TSurfaceRect{72, 7, 266, 200}));
}

TEST(VideoClocksTest, EachPictureIsDueOneDelayAfterTheLastCorrectedByTheMasterClock) {
    const struct {
        const char* Case;
        double Pts;
        std::optional<double> Lead;  // display clock minus master clock
        double Due;
    } steps[] = {
        {"the first picture after a restart is due once it is decoded", 0.00, std::nullopt, 100.00},
        {"then one picture's distance later", 0.04, std::nullopt, 100.04},
        {"a display behind the sound by the threshold shows at once", 0.08, -0.04, 100.04},
        {"a display ahead by the threshold waits twice as long", 0.12, 0.04, 100.12},
        {"closer than the threshold: no correction", 0.16, 0.039, 100.16},
        {"a repeated stamp takes the last delay", 0.16, std::nullopt, 100.20},
        {"so does a jump of 10 s or more", 12.0, std::nullopt, 100.24},
        {"clocks 10 s or more apart are not corrected", 12.04, -10.0, 100.28},
        {"the threshold is at least 10 ms", 12.045, -0.0099, 100.285},
        {"and then the correction applies", 12.05, -0.01, 100.285},
    };
    TVideoClocks clocks;
    // The first picture comes 0.3 s after the restart; the others are decoded ahead of their time.
    clocks.Restart(99.7);
    for (const auto& step : steps)
        EXPECT_NEAR(clocks.TargetClock(step.Pts, step.Lead, 100.0), step.Due, 1e-9) << step.Case;
    // Pictures that stalled: up to half a second late they keep their time, later ones start the
    // timer again.
    EXPECT_NEAR(clocks.TargetClock(12.09, std::nullopt, 100.8), 100.325, 1e-9);
    EXPECT_NEAR(clocks.TargetClock(12.13, std::nullopt, 100.9), 100.9, 1e-9);
    EXPECT_NEAR(clocks.TargetClock(12.17, std::nullopt, 100.9), 100.94, 1e-9);
}

TEST(VideoClocksTest, PicturesWithoutAStampTakeThePictureClock) {
    TVideoClocks clocks;
    EXPECT_EQ(clocks.StampPicture(std::nullopt, 0.04), 0.0);
    EXPECT_EQ(clocks.StampPicture(1.0, 0.04), 1.0);
    EXPECT_NEAR(clocks.StampPicture(std::nullopt, 0.04), 1.04, 1e-9);
    // A picture stamped 0 (after a seek to the start) keeps its time.
    EXPECT_EQ(clocks.StampPicture(0.0, 0.04), 0.0);
    EXPECT_NEAR(clocks.PictureClock(), 0.04, 1e-9);

    // The display clock: the start before any picture, then the shown picture moving on with time,
    // standing still while paused; while more pictures are to come, not past the shown one's end.
    EXPECT_EQ(clocks.DisplayClock(false, true, 5.0, 10.0), 5.0);
    clocks.Show(2.0, 0.04, 10.0, 1234);
    EXPECT_NEAR(clocks.DisplayClock(false, true, 5.0, 10.03), 2.03, 1e-9);
    EXPECT_NEAR(clocks.DisplayClock(false, true, 5.0, 10.5), 2.04, 1e-9);
    EXPECT_NEAR(clocks.DisplayClock(false, false, 5.0, 10.5), 2.5, 1e-9);
    EXPECT_EQ(clocks.DisplayClock(true, true, 5.0, 10.5), 2.0);
    EXPECT_EQ(clocks.BytePosition(), 1234);
}

TEST(PictureTimingTest, LatePicturesAreDroppedWhenAnotherWaitsOrTheyAreHopeless) {
    const struct {
        const char* Case;
        double Now, NextDue;
        int Queued;
        bool SeekFlushPending, DroppingAllowed;
        TDropDecision Expected;
    } cases[] = {
        {"in time", 10.00, 10.04, 2, false, true, {false, false}},
        {"late with the next one waiting", 10.05, 10.04, 2, false, true, {true, true}},
        {"late, alone, the next one not yet due for long", 10.05, 10.04, 1, false, true, {true, false}},
        {"late by more than half a second", 10.55, 10.04, 1, false, true, {true, true}},
        {"exactly half a second is still shown", 10.54, 10.04, 1, false, true, {true, false}},
        {"a live input never drops for lateness", 12.00, 10.04, 2, false, false, {false, false}},
        {"pictures from before a seek go", 10.00, 10.04, 1, true, true, {true, true}},
        {"also from a live input", 10.00, 10.04, 1, true, false, {true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideDrop(c.Now, c.NextDue, c.Queued, c.SeekFlushPending, c.DroppingAllowed), c.Expected)
            << c.Case;
}

TEST(PictureTimingTest, TheSkipFactorThinsDecodingUnderLoad) {
    const auto taken = [](TPictureSkipper& skipper, int pictures) {
        std::vector<bool> pattern;
        for (int i = 0; i < pictures; ++i)
            pattern.push_back(skipper.Take());
        return pattern;
    };
    TPictureSkipper skipper;
    EXPECT_EQ(taken(skipper, 4), std::vector<bool>(4, true));
    // A display late 15 times in a row: above 2, every other picture is decoded.
    for (int i = 0; i < 15; ++i)
        skipper.DisplayLate();
    EXPECT_NEAR(skipper.Factor(), 2.079, 0.001);
    EXPECT_EQ(taken(skipper, 6), (std::vector{false, false, true, false, true, false}));
    // A full queue brings it down, never below 0.95, where every picture is decoded again.
    for (int i = 0; i < 100; ++i)
        skipper.QueueFull();
    EXPECT_FLOAT_EQ(skipper.Factor(), 0.95f);
    EXPECT_EQ(taken(skipper, 4), std::vector<bool>(4, true));
    skipper.Reset();
    EXPECT_FLOAT_EQ(skipper.Factor(), 1.0f);
}

TEST(WaveformTest, TheDelayCountsWhatIsStillToBePlayed) {
    const struct {
        int BytesLeft, Channels;
        double SinceCallback;
        int SampleRate, Width, Expected;
    } cases[] = {
        {4096, 2, -1.0, 44100, 320, 1024 + 640},  // no callback yet
        {4096, 2, 0.01, 44100, 320, 1024 - 441 + 640},
        {4096, 2, 1.0, 44100, 320, 320},   // at least one width
        {4096, 0, -1.0, 44100, 320, 640},  // no channels: nothing divided by them
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaveformDelay(c.BytesLeft, c.Channels, c.SinceCallback, c.SampleRate, c.Width), c.Expected)
            << c.BytesLeft << " " << c.Channels << " " << c.SinceCallback;
}

TEST(WaveformTest, TheTriggerSearchFindsTheSteepestFallThroughZeroAcrossTheRingsEnd) {
    constexpr int kSize = TSampleRing::kSize;
    // A fall through zero at index at (frames of the channel count): high before, low after.
    const auto withFall = [](std::vector<std::int16_t>& ring, int at, int channels, int height) {
        const auto put = [&](int frames, int value) {
            ring[WrapIndex(static_cast<std::int64_t>(at) + frames * channels, kSize)] =
                static_cast<std::int16_t>(value);
        };
        put(0, height);
        put(4, 100);
        put(5, -100);
        put(9, -height);
    };
    const struct {
        const char* Case;
        int WriteIndex, Delay, Channels;
        std::vector<std::pair<int, int>> Falls;  // index, height
        int Expected;
    } cases[] = {
        {"no fall: where the delay points", 500, 100, 1, {}, 400},
        {"the start wraps below 0", 5, 10, 1, {}, kSize - 5},
        {"a fall behind the start, read across the end", 5, 10, 1, {{kSize - 7, 1000}}, kSize - 7},
        {"the steeper of two falls", 5000, 0, 1, {{4800, 500}, {4700, 900}}, 4700},
        {"of two equal ones the nearer", 5000, 0, 1, {{4800, 900}, {4700, 900}}, 4800},
        {"not beyond 1,000 samples back", 5000, 0, 1, {{3990, 900}}, 5000},
        {"stereo looks at whole frames", 1000, 100, 2, {{700, 800}}, 700},
    };
    for (const auto& c : cases) {
        std::vector<std::int16_t> ring(kSize, 0);
        for (const auto& [at, height] : c.Falls)
            withFall(ring, at, c.Channels, height);
        EXPECT_EQ(WaveformStart(ring, c.WriteIndex, c.Delay, c.Channels), c.Expected) << c.Case;
    }
}

TEST(WaveformTest, EachChannelIsAWhiteBandOnBlack) {
    constexpr int kFirst = 1000;
    std::vector<std::int16_t> ring(TSampleRing::kSize, 0);
    ring[kFirst] = 32767;       // left, column 0: down from the centre line
    ring[kFirst + 1] = -32768;  // right, column 0: up from it
    ring[kFirst + 2] = -32768;  // left, column 1
    TSurfacePicture picture = BlackPicture(4, 200);
    DrawWaveform(ring, kFirst, 2, picture);
    // Two bands of 100 pixels: centre lines at 50 and 150, bars up to 45 pixels long.
    const auto white = [&](int x, int y) { return PixelAt(picture, x, y) == kSurfaceWhite; };
    EXPECT_FALSE(white(0, 49));
    EXPECT_TRUE(white(0, 50));
    EXPECT_TRUE(white(0, 93));
    EXPECT_FALSE(white(0, 94));
    EXPECT_FALSE(white(0, 104));
    EXPECT_TRUE(white(0, 105));
    EXPECT_TRUE(white(0, 149));
    EXPECT_FALSE(white(0, 150));
    EXPECT_TRUE(white(1, 5));
    EXPECT_FALSE(white(1, 50));
    // The line between the bands.
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(white(x, 100)) << x;
    EXPECT_FALSE(white(3, 99));

    // Nothing to draw with: no channels, or bands below a pixel.
    for (const auto& [channels, height] : {std::pair{0, 200}, std::pair{3, 2}}) {
        TSurfacePicture black = BlackPicture(4, height);
        DrawWaveform(ring, kFirst, channels, black);
        EXPECT_EQ(black.Bits, BlackPicture(4, height).Bits) << channels << " " << height;
    }
}

TEST(WaveformTest, TheRingKeepsTheNewestSamplesAndWraps) {
    TSampleRing ring;
    std::vector<std::int16_t> samples(TSampleRing::kSize - 2, 1);
    ring.Append(samples.data(), static_cast<int>(samples.size()));
    const std::int16_t more[] = {7, 8, 9, 10};
    ring.Append(more, 4);
    const TSampleRing::TSnapshot snapshot = ring.Snapshot();
    EXPECT_EQ(snapshot.WriteIndex, 2);
    EXPECT_EQ(snapshot.Samples[TSampleRing::kSize - 2], 7);
    EXPECT_EQ(snapshot.Samples[TSampleRing::kSize - 1], 8);
    EXPECT_EQ(snapshot.Samples[0], 9);
    EXPECT_EQ(snapshot.Samples[1], 10);
}

TEST(SubtitleBlendTest, PaletteColoursBecomeStudioRangeYuv) {
    const struct {
        std::uint32_t Argb;
        TYuva Expected;
    } cases[] = {
        {0xffffffff, {235, 128, 128, 255}}, {0xff000000, {16, 128, 128, 255}},
        {0x80ff0000, {81, 90, 240, 128}},   {0xff00ff00, {144, 54, 34, 255}},
        {0x000000ff, {41, 240, 110, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RgbaToYuva(c.Argb), c.Expected) << std::hex << c.Argb;
}

TEST(SubtitleBlendTest, LumaBlendsPerPixelAndChromaPerBlockOfWhatTheRectangleCovers) {
    AVFrame* raw = av_frame_alloc();
    ASSERT_NE(raw, nullptr);
    const AVFramePtr picture(raw);
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = 4;
    picture->height = 4;
    ASSERT_GE(av_frame_get_buffer(picture.get(), 0), 0);
    for (int y = 0; y < 4; ++y)
        std::fill_n(picture->data[0] + y * picture->linesize[0], 4, std::uint8_t{100});
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < 2; ++y)
            std::fill_n(picture->data[plane] + y * picture->linesize[plane], 2, std::uint8_t{128});

    std::array<TYuva, 256> palette{};
    palette[1] = {200, 50, 220, 255};
    // A 3 x 3 rectangle at (1, 1), opaque everywhere, reaching one pixel past the picture's right
    // and bottom edges where it is cut.
    const std::vector<std::uint8_t> indexes(4 * 4, 1);
    BlendSubtitle(*picture, {1, 1, 4, 4, indexes.data(), 4, &palette});

    const auto luma = [&](int x, int y) { return picture->data[0][y * picture->linesize[0] + x]; };
    EXPECT_EQ(luma(0, 0), 100);
    EXPECT_EQ(luma(1, 0), 100);
    EXPECT_EQ(luma(0, 1), 100);
    EXPECT_EQ(luma(1, 1), 200);
    EXPECT_EQ(luma(3, 3), 200);
    const auto u = [&](int x, int y) { return picture->data[1][y * picture->linesize[1] + x]; };
    // One pixel of the block covered: a quarter of its alpha.
    EXPECT_EQ(u(0, 0), (128 * (255 - 63) + 50 * 63) / 255);
    // Two pixels: their sum at a quarter of the alpha sum.
    EXPECT_EQ(u(1, 0), ((128 << 1) * (255 - 127) + 100 * 127) / (255 << 1));
    EXPECT_EQ(u(0, 1), u(1, 0));
    // The whole block: the new colour.
    EXPECT_EQ(u(1, 1), 50);
    EXPECT_EQ(picture->data[2][picture->linesize[2] + 1], 220);

    // An old value, a sum of 2^shift new ones, an alpha.
    EXPECT_EQ(BlendValue(100, 200, 0, 0), 100);
    EXPECT_EQ(BlendValue(100, 200, 255, 0), 200);
    EXPECT_EQ(BlendValue(100, 800, 255, 2), 200);
}

}  // namespace
}  // namespace zarvex
