/*
 * A Qt widget as the video surface. The play thread stores a picture with Present, or forgets it
 * with Clear, under lock_, then queues an update. paintEvent, on the widget's thread, draws from
 * that same stored copy, so a repaint after exposure needs no new picture. resizeEvent caches the
 * size in atomics for other threads and tells the listener; showEvent tells it of exposures.
 */
#include "player/video_surface_widget.h"

#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <QThread>
#include <utility>

namespace zarvex {

TVideoSurfaceWidget::TVideoSurfaceWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted by paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Until the first resize event, the cached size is the one the widget was built with.
    width_ = width();
    height_ = height();
}

QColor TVideoSurfaceWidget::Background() const {
    std::lock_guard guard(lock_);
    return background_;
}

void TVideoSurfaceWidget::SetBackground(const QColor& colour) {
    {
        std::lock_guard guard(lock_);
        background_ = colour;
    }
    update();
}

TSurfaceSize TVideoSurfaceWidget::ClientSize() const {
    // A hidden widget hears of its new size only when it is shown.
    if (QThread::currentThread() == thread()) return {width(), height()};
    return {width_, height_};
}

void TVideoSurfaceWidget::Present(TSurfacePicture picture, TSurfaceRect where) {
    {
        std::lock_guard guard(lock_);
        // The pixels are moved in and owned here, since the QImage in paintEvent only wraps them.
        shown_ = TShown{std::move(picture), where};
    }
    RequestPaint();
}

void TVideoSurfaceWidget::Clear() {
    {
        std::lock_guard guard(lock_);
        shown_.reset();
    }
    RequestPaint();
}

void TVideoSurfaceWidget::SetListener(ISurfaceListener* listener) {
    listener_ = listener;
}

void TVideoSurfaceWidget::RequestPaint() {
    // From the play thread: queued to the widget's thread, and dropped if the widget is gone by then.
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}

void TVideoSurfaceWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The lock is held for the whole paint, so Present cannot replace the Bits while the wrapped
    // QImage is being drawn.
    std::lock_guard guard(lock_);
    painter.fillRect(rect(), background_);
    if (!shown_) return;
    const TSurfacePicture& picture = shown_->Picture;
    const QImage image(picture.Bits.data(), picture.Width, picture.Height, picture.Stride,
                       QImage::Format_RGB32);
    const TSurfaceRect& where = shown_->Where;
    // drawImage scales the picture to the rectangle if their sizes differ.
    painter.drawImage(QRect(where.Left, where.Top, where.Width, where.Height), image);
}

void TVideoSurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cache is updated before the listener runs, so any thread reading ClientSize from then on
    // gets the new size.
    width_ = event->size().width();
    height_ = event->size().height();
    if (listener_) listener_->SurfaceResized({width_, height_});
}

void TVideoSurfaceWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (listener_) listener_->SurfaceExposed();
}

}  // namespace zarvex
