/*
 * Paints converted frames into a fixed-size preview. BgrImageView wraps the engine's BGR pixels
 * without copying them. Draw places the frame, by FitRect's rectangle, into the widget's own RGB32
 * buffer over the background. paintEvent only copies that buffer to the screen, so a repaint never
 * touches the source picture.
 */
#include "workflow/preview_image.h"

#include <QPainter>

#include "editing/fit_rect.h"
#include "engine/services/bgr_image.h"

namespace zarvex {

QImage BgrImageView(const TBgrImage& picture) {
    // The engine's rows are already laid out as Qt reads BGR888.
    return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_BGR888);
}

TPreviewImage::TPreviewImage(int width, int height, QWidget* parent)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32) {
    setFixedSize(width, height);
    Clear();
}

void TPreviewImage::Clear() {
    image_.fill(Background());
    update();
}

void TPreviewImage::Draw(const TBgrImage& picture) {
    // An empty picture returns before the fill, so the previous frame stays on show.
    if (picture.Width() <= 0 || picture.Height() <= 0) return;
    const QImage frame = BgrImageView(picture);
    const TFitRect fit = FitRect(picture.Width(), picture.Height(), image_.width(), image_.height());
    image_.fill(Background());
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(fit.X, fit.Y, fit.Width, fit.Height), frame);
    painter.end();
    update();
}

void TPreviewImage::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, image_);
}

}  // namespace zarvex
