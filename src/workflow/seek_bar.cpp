#include "workflow/seek_bar.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QTimer>

namespace zarvex {

TSeekBar::TSeekBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
    // A drag can end outside the bar, where no release reaches it.
    connect(this, &QSlider::sliderReleased, this, &TSeekBar::RequestSeek);
}

void TSeekBar::SetThumbVisible(bool visible) {
    if (visible == thumbVisible_) return;
    thumbVisible_ = visible;
    update();
}

void TSeekBar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) RequestSeek();
}

// The end of a drag is seen twice (release and sliderReleased): one seek, with the value Qt set.
void TSeekBar::RequestSeek() {
    if (seekPending_) return;
    seekPending_ = true;
    QTimer::singleShot(0, this, [this] {
        seekPending_ = false;
        if (isEnabled()) emit SeekRequested(value());
    });
}

void TSeekBar::paintEvent(QPaintEvent* event) {
    if (thumbVisible_) {
        QSlider::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

}  // namespace zarvex
