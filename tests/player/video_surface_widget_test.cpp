// The video surface widget on Qt's offscreen platform.

#include "player/video_surface_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <thread>
#include <vector>

namespace zarvex {
namespace {

class TRecordingListener : public ISurfaceListener {
public:
    void SurfaceResized(TSurfaceSize size) override { Sizes.push_back(size); }
    void SurfaceExposed() override { ++Exposed; }
    std::vector<TSurfaceSize> Sizes;
    int Exposed = 0;
};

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

QImage Grab(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

TEST(VideoSurfaceWidgetTest, APicturePresentedFromAnotherThreadShowsInItsRectangle) {
    TVideoSurfaceWidget surface;
    surface.resize(200, 100);
    surface.SetBackground(QColor(10, 20, 30));
    EXPECT_EQ(surface.ClientSize(), (TSurfaceSize{200, 100}));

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
    EXPECT_EQ(listener.Exposed, 1);
    surface.resize(400, 300);
    QCoreApplication::processEvents();
    ASSERT_FALSE(listener.Sizes.empty());
    EXPECT_EQ(listener.Sizes.back(), (TSurfaceSize{400, 300}));
    EXPECT_EQ(surface.ClientSize(), (TSurfaceSize{400, 300}));
    surface.SetListener(nullptr);
}

}  // namespace
}  // namespace zarvex

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
