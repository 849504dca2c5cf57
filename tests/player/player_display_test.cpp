// The player showing pictures: where and in which colours they show, pausing and seeking, the
// current frame, the hook, the end of a file with pictures, resizing, and the waveform.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/services/bgr_image.h"
#include "log_capture.h"
#include "player/offscreen_surface.h"
#include "player/surface_picture.h"
#include "player_test_support.h"

namespace zarvex::test {
namespace {

using namespace std::chrono_literals;
using testmedia::BarColour;
using testmedia::BarCount;
using testmedia::TRgb;

using testmedia::Near;  // coded pictures are not exact; the bars' colours are far apart

TRgb SurfaceColour(const TSurfacePicture& picture, int x, int y) {
    const std::uint32_t pixel = PixelAt(picture, x, y);
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

TRgb ImageColour(const TBgrImage& image, int x, int y) {
    const std::uint8_t* pixel = image.Row(y) + 3 * x;
    return {pixel[2], pixel[1], pixel[0]};
}

// The middle of each bar of the given second, at mid height of the rectangle.
template <typename ColourAt>
bool ShowsBars(ColourAt colourAt, const TSurfaceRect& where, int second) {
    for (int bar = 0; bar < BarCount; ++bar) {
        const int x = where.Left + (2 * bar + 1) * where.Width / (2 * BarCount);
        if (!Near(colourAt(x, where.Top + where.Height / 2), BarColour(bar, second))) return false;
    }
    return true;
}

bool GrabShowsBars(const TOffscreenSurface& surface, int second) {
    const std::optional<TOffscreenSurface::TShown> shown = surface.Shown();
    if (!shown) return false;
    const TSurfacePicture grab = surface.Grab();
    return ShowsBars([&](int x, int y) { return SurfaceColour(grab, x, y); }, shown->Where, second);
}

class PlayerDisplayTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Media(); }
};

TEST_F(PlayerDisplayTest, PicturesShowCentredInTheirColoursWithBlackAround) {
    const struct {
        std::string File;
        TSurfaceSize Area;
        TSurfaceRect Where;
    } cases[] = {
        {Media().LongBars, {400, 200}, {67, 0, 266, 200}},   // 4:3 in a wide area
        {Media().Anamorphic, {400, 300}, {0, 0, 400, 300}},  // 720 x 576 with 16:15 pixels is 4:3
    };
    for (const auto& c : cases) {
        TOffscreenSurface surface(c.Area);
        TROVivera player;
        TPlayerRecorder recorder(player);
        ASSERT_TRUE(player.Open(c.File, &surface, true)) << player.LastError();
        ASSERT_TRUE(recorder.WaitFor([&] { return surface.PresentCount() > 0; }, nullptr));
        ASSERT_TRUE(recorder.WaitForState(psPause));
        EXPECT_EQ(surface.Shown()->Where, c.Where) << c.File;
        EXPECT_TRUE(GrabShowsBars(surface, 0)) << c.File;
        const TSurfacePicture grab = surface.Grab();
        for (int x = 0; x < c.Where.Left; ++x) {
            EXPECT_EQ(PixelAt(grab, x, c.Area.Height / 2), kSurfaceBlack) << x;
            EXPECT_EQ(PixelAt(grab, c.Area.Width - 1 - x, c.Area.Height / 2), kSurfaceBlack) << x;
        }
        // Opened paused: the first picture, and there it stays.
        EXPECT_EQ(player.CurrentPosition(), 0);
        player.Stop(true);
        EXPECT_FALSE(surface.Shown()) << "a stopped player leaves the surface empty";
    }
}

TEST_F(PlayerDisplayTest, APausedSeekShowsThePictureThereAndStaysPaused) {
    TOffscreenSurface surface({320, 240});
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().LongBars, &surface, false)) << player.LastError();
    ASSERT_TRUE(recorder.WaitForPositions(1));
    player.Pause();
    ASSERT_TRUE(recorder.WaitForState(psPause));

    // The key frame before 1.5 s is the picture at 1 s.
    player.Seek(0, true, 1'500'000);
    ASSERT_TRUE(recorder.WaitFor([&] { return GrabShowsBars(surface, 1); }, nullptr));
    EXPECT_NEAR(player.CurrentPosition(), 1'000'000, 1'000);
    const int presented = surface.PresentCount();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(GrabShowsBars(surface, 1));
    EXPECT_EQ(surface.PresentCount(), presented);
    EXPECT_NEAR(player.CurrentPosition(), 1'000'000, 1'000);
    EXPECT_EQ(recorder.States(), (std::vector{psPlay, psPause}));

    // Playing on goes on from there.
    player.Resume();
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    player.Stop(true);
}

TEST_F(PlayerDisplayTest, TheCurrentFrameIsTheDecodersPictureInBgr) {
    TROVivera player;
    EXPECT_EQ(player.CurrentFrame().Width(), 0);
    EXPECT_EQ(player.CurrentFrame().Height(), 0);

    const struct {
        std::string File;
        int Width, Height;
    } cases[] = {
        {Media().LongBars, 320, 240},
        // The display shows 320 x 240 of it; the rest of the frame stays black.
        {Media().Odd, 321, 241},
    };
    for (const auto& c : cases) {
        TOffscreenSurface surface({c.Width, c.Height});
        TPlayerRecorder recorder(player);
        ASSERT_TRUE(player.Open(c.File, &surface, true)) << player.LastError();
        ASSERT_TRUE(recorder.WaitFor([&] { return surface.PresentCount() > 0; }, nullptr));
        const TBgrImage& frame = player.CurrentFrame();
        ASSERT_EQ(frame.Width(), c.Width) << c.File;
        ASSERT_EQ(frame.Height(), c.Height) << c.File;
        EXPECT_TRUE(ShowsBars([&](int x, int y) { return ImageColour(frame, x, y); },
                              {0, 0, c.Width & ~1, c.Height & ~1}, 0))
            << c.File;
        if (c.Width % 2) {
            EXPECT_EQ(ImageColour(frame, c.Width - 1, c.Height / 2), (TRgb{0, 0, 0}));
        }
        player.Stop(true);
        EXPECT_EQ(player.CurrentFrame().Width(), 0) << c.File;
    }

    // Sound alone has no frame.
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().ShortTone, nullptr, false));
    EXPECT_EQ(player.CurrentFrame().Width(), 0);
    player.Stop(true);
}

TEST_F(PlayerDisplayTest, AHookPaintsEveryPictureAndAThrowingHookLeavesItAsItWas) {
    TOffscreenSurface surface({320, 240});
    TROVivera player;
    TPlayerRecorder recorder(player);
    TLogCapture log(&player);
    player.SetHook(true);
    int sizeFaults = 0;
    player.SetOnHook([&](TCustomPlayer&, TBgrImage& picture, std::int64_t) {
        sizeFaults += picture.Width() != 320 || picture.Height() != 240;
        for (int y = 20; y < 60; ++y)
            for (int x = 20; x < 60; ++x) {
                std::uint8_t* pixel = picture.Row(y) + 3 * x;
                pixel[0] = 0;
                pixel[1] = 0;
                pixel[2] = 255;
            }
    });
    ASSERT_TRUE(player.Open(Media().LongBars, &surface, true)) << player.LastError();
    ASSERT_TRUE(recorder.WaitFor([&] { return surface.PresentCount() > 0; }, nullptr));
    const TSurfacePicture painted = surface.Grab();
    EXPECT_TRUE(Near(SurfaceColour(painted, 40, 40), {255, 0, 0}));
    EXPECT_TRUE(Near(SurfaceColour(painted, 70, 40), BarColour(1, 0)));
    EXPECT_EQ(sizeFaults, 0);
    player.Stop(true);

    // Every picture's exception is logged once; the pictures show unpainted. (Under load a late
    // display may leave a picture out.)
    int calls = 0;
    std::vector<std::int64_t> stamps;
    player.SetOnHook([&](TCustomPlayer&, TBgrImage& picture, std::int64_t pts) {
        ++calls;
        stamps.push_back(pts);
        picture.Row(40)[3 * 40 + 2] = 255;
        throw std::runtime_error("no paint left");
    });
    ASSERT_TRUE(player.Open(Media().Bars, &surface, false));
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    player.Pause();
    EXPECT_TRUE(GrabShowsBars(surface, 0));
    player.Stop(true);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(log.Count(llError, "Error occurs OnHook: no paint left"), calls);
    ASSERT_FALSE(stamps.empty());
    EXPECT_EQ(stamps.front(), 0);
    for (std::size_t i = 1; i < stamps.size(); ++i)
        EXPECT_EQ(stamps[i] % 40'000, 0) << stamps[i];
    EXPECT_LE(stamps.back(), 960'000);
}

TEST_F(PlayerDisplayTest, AFileWithPicturesEndsOnceAndAgainAfterASeekBack) {
    TOffscreenSurface surface({320, 240});
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Silent, &surface, false)) << player.LastError();
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    // Every picture had its turn before the end was reported (the last ones come out of the decoder
    // after the end of the file), and no second end follows. (The encoder's last picture is one the
    // decoder does not show: the file lasts 0.96 s.)
    const std::int64_t duration = recorder.FileOpens()[0].Duration;
    const TPlaybackStatistics pictures = player.Statistics();
    EXPECT_EQ(pictures.Shown + pictures.Dropped + pictures.Skipped, duration / 40'000);
    ASSERT_TRUE(recorder.WaitFor([&] { return recorder.Positions().back().Pts == duration; }, nullptr));
    std::this_thread::sleep_for(200ms);
    std::vector<TPlayState> states = recorder.States();
    EXPECT_EQ(std::count(states.begin(), states.end(), psEnd), 1);
    const std::vector<TPlayerRecorder::TPosition> positions = recorder.Positions();
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_GT(positions[i].Pts, positions[i - 1].Pts) << i;

    player.Seek(0, true, 0);
    ASSERT_TRUE(recorder.WaitForState(psEnd, nullptr, 2));
    std::this_thread::sleep_for(200ms);
    states = recorder.States();
    EXPECT_EQ(std::count(states.begin(), states.end(), psEnd), 2);
    player.Stop(true);
    EXPECT_EQ(recorder.States().back(), psStop);
}

TEST_F(PlayerDisplayTest, ResizingAndANewAspectRedrawThePausedPicture) {
    TOffscreenSurface surface({400, 200});
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().LongBars, &surface, true)) << player.LastError();
    ASSERT_TRUE(recorder.WaitFor([&] { return surface.PresentCount() > 0; }, nullptr));
    const auto shownAt = [&](TSurfaceRect where) {
        return recorder.WaitFor([&] { return surface.Shown() && surface.Shown()->Where == where; }, nullptr);
    };
    ASSERT_TRUE(shownAt({67, 0, 266, 200}));

    // A square area: limited by its width.
    surface.Resize({200, 200});
    ASSERT_TRUE(shownAt({0, 25, 200, 150}));
    EXPECT_EQ(player.ScreenWidth(), 200);
    EXPECT_EQ(player.ScreenHeight(), 200);
    EXPECT_TRUE(GrabShowsBars(surface, 0));

    // Filling the area, then a forced 2:1.
    player.SetAspectRatio(-1);
    ASSERT_TRUE(shownAt({0, 0, 200, 200}));
    player.SetAspectRatio(2);
    ASSERT_TRUE(shownAt({0, 50, 200, 100}));

    // Uncovered, the picture is painted again.
    const int presented = surface.PresentCount();
    surface.Expose();
    ASSERT_TRUE(recorder.WaitFor([&] { return surface.PresentCount() > presented; }, nullptr));
    player.Stop(true);
}

// Looks at every picture presented: does the subtitle's box show in it?
class TSubtitleWatch : public IVideoSurface {
public:
    TSurfaceSize ClientSize() const override { return {320, 240}; }
    void Present(TSurfacePicture picture, TSurfaceRect where) override {
        EXPECT_EQ(where, (TSurfaceRect{0, 0, 320, 240}));
        // Inside the box (250..309 x 100..139), over the blue and the black bar; and beside it.
        const bool box = Near(SurfaceColour(picture, 255, 120), {255, 255, 255}) &&
                         Near(SurfaceColour(picture, 300, 105), {255, 255, 255});
        const bool besideIsBar = Near(SurfaceColour(picture, 300, 150), BarColour(7, 0));
        std::lock_guard guard(lock_);
        if (runs_.empty() || runs_.back() != box) runs_.push_back(box);
        barFaults_ += !besideIsBar;
    }
    void Clear() override {}
    void SetListener(ISurfaceListener*) override {}

    // Whether the box showed, once for each run of pictures alike.
    std::vector<bool> Runs() const {
        std::lock_guard guard(lock_);
        return runs_;
    }
    int BarFaults() const {
        std::lock_guard guard(lock_);
        return barFaults_;
    }

private:
    mutable std::mutex lock_;
    std::vector<bool> runs_;
    int barFaults_ = 0;
};

TEST_F(PlayerDisplayTest, BitmapSubtitlesShowInThePicturesOfTheirTime) {
    TSubtitleWatch surface;
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Captioned, &surface, false)) << player.LastError();
    ASSERT_TRUE(recorder.WaitForState(psEnd));
    player.Stop(true);
    // Five pictures without, fifteen with the box, five without again.
    EXPECT_EQ(surface.Runs(), (std::vector{false, true, false}));
    EXPECT_EQ(surface.BarFaults(), 0);
}

TEST_F(PlayerDisplayTest, SoundAloneDrawsItsWaveWhiteOnBlackUnlessTheDisplayIsOff) {
    TOffscreenSurface surface({320, 240});
    TROVivera player;
    TPlayerRecorder recorder(player);
    ASSERT_TRUE(player.Open(Media().Tone, &surface, false)) << player.LastError();
    ASSERT_TRUE(recorder.WaitFor([&] { return surface.PresentCount() >= 5; }, nullptr));
    const std::optional<TOffscreenSurface::TShown> shown = surface.Shown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Where, (TSurfaceRect{0, 0, 320, 240}));
    int white = 0, black = 0, other = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::uint32_t pixel = PixelAt(shown->Picture, x, y);
            (pixel == kSurfaceWhite ? white : pixel == kSurfaceBlack ? black : other)++;
        }
    EXPECT_EQ(other, 0);
    // A tone at half of full scale: bars up to 54 pixels from the centre line.
    EXPECT_GT(white, 320 * 20);
    EXPECT_GT(black, 320 * 100);
    player.Stop(true);

    TOffscreenSurface unused({320, 240});
    player.SetDisableDisplay(true);
    ASSERT_TRUE(player.Open(Media().ShortTone, &unused, false)) << player.LastError();
    ASSERT_TRUE(recorder.WaitForState(psEnd, nullptr, 2));
    player.Stop(true);
    EXPECT_EQ(unused.PresentCount(), 0);
}

}  // namespace
}  // namespace zarvex::test
