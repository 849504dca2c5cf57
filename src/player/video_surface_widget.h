#pragma once

#include <QColor>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <optional>

#include "player/video_surface.h"

namespace zarvex {

// The player's video area in a window. The play thread presents each picture (already scaled to the
// rectangle it fills); the widget keeps it and paints it, the rest in the background colour, also
// again whenever the window system asks (a paused picture stays on screen). Resizing and showing
// are told to the listener.
class TVideoSurfaceWidget : public QWidget, public IVideoSurface {
    Q_OBJECT

public:
    explicit TVideoSurfaceWidget(QWidget* parent = nullptr);

    QColor Background() const;
    void SetBackground(const QColor& colour);

    TSurfaceSize ClientSize() const override;
    void Present(TSurfacePicture picture, TSurfaceRect where) override;
    void Clear() override;
    void SetListener(ISurfaceListener* listener) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RequestPaint();

    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    ISurfaceListener* listener_ = nullptr;  // the widget's own thread only

    mutable std::mutex lock_;
    QColor background_{Qt::black};
    struct TShown {
        TSurfacePicture Picture;
        TSurfaceRect Where;
    };
    std::optional<TShown> shown_;
};

}  // namespace zarvex
