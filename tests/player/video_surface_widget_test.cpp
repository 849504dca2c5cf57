// The video surface widget on Qt's offscreen platform.

#include "player/video_surface_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <functional>
#include <thread>
#include <vector>

#include "player/ro_vivera.h"
#include "qt_pump.h"
#include "test_media.h"

namespace zarvex {
namespace {

// Records every size it is told about, in order, and counts exposures, so the tests can check what
// the widget reports and when.
class TRecordingListener : public ISurfaceListener {
public:
    void SurfaceResized(TSurfaceSize size) override { Sizes.push_back(size); }
    void SurfaceExposed() override { ++Exposed; }
    std::vector<TSurfaceSize> Sizes;
    int Exposed = 0;
};

// Builds a picture of one colour at 4 bytes per RGB32 pixel, so 100 x 50 gives a stride of 400 and
// 20,000 bytes; the QImage wraps those bytes without copying, so filling it fills the picture.
TSurfacePicture Filled(int width, int height, QRgb colour) {
    TSurfacePicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Stride = width * 4;
    picture.Bits.resize(static_cast<std::size_t>(picture.Stride) * height);
    QImage wrapped(picture.Bits.data(), width, height, picture.Stride, QImage::Format_RGB32);
    wrapped.fill(colour);
    return picture;
}

// Handles pending events first, so pictures presented from other threads and queued repaints have
// reached the widget before it is grabbed.
QImage Grab(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

TEST(VideoSurfaceWidgetTest, APicturePresentedFromAnotherThreadShowsInItsRectangle) {
    TVideoSurfaceWidget surface;
    surface.resize(200, 100);
    surface.SetBackground(QColor(10, 20, 30));
    EXPECT_EQ(surface.ClientSize(), (TSurfaceSize{200, 100}));

    // The rectangle {50, 25, 100, 50} covers x 50 to 149 and y 25 to 74; the checks below test its
    // centre, two corners and one pixel past each edge.
    std::thread player([&] { surface.Present(Filled(100, 50, qRgb(255, 0, 0)), {50, 25, 100, 50}); });
    player.join();
    const QImage shown = Grab(surface);
    EXPECT_EQ(shown.pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(50, 25), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(149, 74), qRgb(255, 0, 0));
    for (const QPoint outside : {QPoint(49, 50), QPoint(150, 50), QPoint(100, 24), QPoint(100, 75)})
        EXPECT_EQ(shown.pixel(outside), qRgb(10, 20, 30)) << outside.x() << "," << outside.y();

    // Painted again on request, the picture is still there; cleared, only the background is.
    EXPECT_EQ(Grab(surface).pixel(100, 50), qRgb(255, 0, 0));
    surface.Clear();
    EXPECT_EQ(Grab(surface).pixel(100, 50), qRgb(10, 20, 30));
}

TEST(VideoSurfaceWidgetTest, ResizingAndShowingAreTold) {
    TVideoSurfaceWidget surface;
    TRecordingListener listener;
    surface.SetListener(&listener);
    surface.resize(320, 240);
    surface.show();
    QCoreApplication::processEvents();
    // Showing the widget and handling events once gives exactly one exposure.
    EXPECT_EQ(listener.Exposed, 1);
    surface.resize(400, 300);
    QCoreApplication::processEvents();
    ASSERT_FALSE(listener.Sizes.empty());
    EXPECT_EQ(listener.Sizes.back(), (TSurfaceSize{400, 300}));
    EXPECT_EQ(surface.ClientSize(), (TSurfaceSize{400, 300}));
    // Detaches the listener, which as the later local is destroyed before the surface.
    surface.SetListener(nullptr);
}

// Decoded pictures do not keep the exact bar colours, so each channel may differ by up to 40.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
           std::abs(qBlue(a) - qBlue(b)) <= 40;
}

QRgb BarRgb(int bar) {
    const testmedia::TRgb colour = testmedia::BarColour(bar, 0);
    return qRgb(colour.R, colour.G, colour.B);
}

TEST(VideoSurfaceWidgetTest, APlayerShowsItsPicturesInTheWidgetAndFollowsItsSize) {
    testmedia::TTempFolder folder;
    testmedia::TMediaDescription bars = testmedia::VideoOnlyDescription();
    bars.Seconds = 1.0;
    const std::string clip = testmedia::MakeMedia(bars, folder.Path("bars.mp4"));

    TVideoSurfaceWidget surface;
    surface.resize(400, 200);
    surface.show();
    TROVivera player;
    ASSERT_TRUE(player.LoadLibraries()) << player.LastError();
    ASSERT_TRUE(player.Open(clip, &surface, true)) << player.LastError();
    EXPECT_EQ(player.ScreenWidth(), 400);
    // 4:3 in the middle of 400 x 200: 266 wide from x = 67, black beside it.
    const auto showsBarsIn = [&](int left, int top, int width, int height) {
        const QImage shown = Grab(surface);
        // Samples the middle of each of the eight bars: with left 67 and width 266, bar 0 is read
        // at x = 67 + 266 / 16 = 83 and bar 7 at 67 + 15 * 266 / 16 = 316.
        for (int bar = 0; bar < 8; ++bar) {
            if (!Near(shown.pixel(left + (2 * bar + 1) * width / 16, top + height / 2), BarRgb(bar)))
                return false;
        }
        // The background beside or above the picture.
        return left > 0 ? shown.pixel(left / 2, top + height / 2) == qRgb(0, 0, 0)
                        : shown.pixel(left + width / 2, top / 2) == qRgb(0, 0, 0);
    };
    // The background is checked at x = 67 / 2 = 33 beside the picture; with left 0 it is checked
    // above the picture instead, at y = top / 2.
    EXPECT_TRUE(testmedia::PumpQtUntil([&] { return showsBarsIn(67, 0, 266, 200); }));

    // The widget made square: the paused picture is drawn again to fit it.
    surface.resize(200, 200);
    // A 4:3 picture 200 wide is 150 high, which leaves (200 - 150) / 2 = 25 rows above it.
    EXPECT_TRUE(testmedia::PumpQtUntil([&] { return showsBarsIn(0, 25, 200, 150); }));
    EXPECT_EQ(player.ScreenWidth(), 200);

    player.Stop(true);
    // After stopping, the surface goes back to its black background.
    EXPECT_TRUE(testmedia::PumpQtUntil([&] { return Grab(surface).pixel(100, 100) == qRgb(0, 0, 0); }));
}

}  // namespace
}  // namespace zarvex

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already set in the environment; it has to be set before
    // QApplication is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
