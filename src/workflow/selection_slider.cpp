/*
 * A horizontal slider that paints a selection band on its groove and can hide its thumb.
 * SetSelection stores the band clamped to the slider's range, SelectionRect turns it into pixels
 * with the style's groove and handle geometry, and paintEvent draws groove, band and thumb in that
 * order so the thumb lies on top. A press off the thumb jumps the value to the click before
 * QSlider handles it, and a release emits Released.
 */
#include "workflow/selection_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace zarvex {

TSelectionSlider::TSelectionSlider(QWidget* parent, int width) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
    setFixedWidth(width);
}

void TSelectionSlider::SetSelection(int start, int end) {
    // Order and range are both fixed here: SetSelection(80, 20) on 0..100 stores 20..80, and 150
    // becomes 100. Only the range at call time is used.
    selectionStart_ = std::clamp(std::min(start, end), minimum(), maximum());
    selectionEnd_ = std::clamp(std::max(start, end), minimum(), maximum());
    update();
}

void TSelectionSlider::ClearSelection() {
    // A start of -1 is what HasSelection tests.
    selectionStart_ = selectionEnd_ = -1;
    update();
}

void TSelectionSlider::SetThumbVisible(bool visible) {
    thumbVisible_ = visible;
    update();
}

QRect TSelectionSlider::SelectionRect() const {
    if (!HasSelection()) return {};
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // Values map to the handle's centre, which travels the groove less the handle's length.
    const int span = std::max(groove.width() - handle.width(), 1);
    // Example: groove left 0, width 310, handle 10 gives span 300 and offset 5; value 50 of 0..100
    // maps to 5 + 150 = 155.
    const int offset = groove.left() + handle.width() / 2;
    const int from = offset + QStyle::sliderPositionFromValue(minimum(), maximum(), selectionStart_, span);
    const int to = offset + QStyle::sliderPositionFromValue(minimum(), maximum(), selectionEnd_, span);
    // Half the groove's height, at least 4 pixels, centred on the groove.
    const int height = std::max(groove.height() / 2, 4);
    // At least 1 pixel wide, so a selection whose start equals its end still shows.
    return {from, groove.center().y() - height / 2, std::max(to - from, 1), height};
}

void TSelectionSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove;
    // The groove alone first, so the band can be painted over it and the thumb over both.
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (HasSelection()) painter.fillRect(SelectionRect(), SelectionColour());
    if (thumbVisible_) {
        option.subControls = QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }
}

void TSelectionSlider::mousePressEvent(QMouseEvent* event) {
    // With the thumb hidden, a press does not jump and goes straight to QSlider.
    if (event->button() == Qt::LeftButton && thumbVisible_) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            // Measured from the handle centre's place at the minimum, the same offset
            // SelectionRect uses, so a click and the band agree.
            const int x = event->position().toPoint().x() - groove.left() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x,
                                                     std::max(groove.width() - handle.width(), 1)));
        }
    }
    QSlider::mousePressEvent(event);
}

void TSelectionSlider::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    // Emitted after QSlider has handled the release, so value() is final; a disabled slider emits
    // nothing.
    if (event->button() == Qt::LeftButton && isEnabled()) emit Released(value());
}

}  // namespace zarvex
