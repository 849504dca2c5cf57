/*
 * Draws a framed rectangle with eight handles and lets the left button move or resize it. A press
 * records which edges the grab point moves, the global press point and the geometry at that
 * moment. Each move rebuilds the geometry from those saved values plus the total mouse offset,
 * applies it and emits Moved; release ends the drag.
 */
#include "workflow/rect_tracker.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zarvex {

namespace {

// The smallest band the mouse can make: the frame and one pixel inside.
constexpr int kSmallest = 2 * TRectTracker::FrameWidth + 1;

}  // namespace

TRectTracker::TRectTracker(QWidget* parent) : QWidget(parent) {
    // Qt does not fill the background first, and paintEvent paints only the frame and handles, so
    // the inside is left unpainted.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::SizeAllCursor);
}

// Handles at the corners and the middles of the sides: column and row 0, 1 or 2.
QRect TRectTracker::HandleRect(int column, int row) const {
    // Example: width 100 puts column 1 at x = (100 - 6) / 2 = 47 and column 2 at x = 94.
    const int x = column == 0 ? 0 : column == 1 ? (width() - HandleSize) / 2 : width() - HandleSize;
    const int y = row == 0 ? 0 : row == 1 ? (height() - HandleSize) / 2 : height() - HandleSize;
    return {x, y, HandleSize, HandleSize};
}

TRectTracker::TGrip TRectTracker::GripAt(QPoint point) const {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The centre cell (1, 1) has no handle and is skipped.
            if ((column == 1 && row == 1) || !HandleRect(column, row).contains(point)) continue;
            // A corner sets two edges; a side middle sets one, e.g. column 0, row 1 moves only
            // Left.
            return {column == 0, row == 0, column == 2, row == 2};
        }
    }
    // A press off every handle moves all four edges, which mouseMoveEvent treats as a move.
    return {true, true, true, true};
}

void TRectTracker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor frame = FrameColour();
    const int w = width(), h = height(), f = FrameWidth;
    painter.fillRect(0, 0, w, f, frame);
    painter.fillRect(0, h - f, w, f, frame);
    painter.fillRect(0, 0, f, h, frame);
    painter.fillRect(w - f, 0, f, h, frame);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (column == 1 && row == 1) continue;
            const QRect handle = HandleRect(column, row);
            painter.fillRect(handle, Qt::black);
            painter.fillRect(handle.adjusted(1, 1, -1, -1), frame);
        }
    }
}

void TRectTracker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragging_ = true;
    // The grip is found in widget coordinates, where the handles are; the drag itself is measured
    // globally because the widget moves under the mouse.
    grip_ = GripAt(event->position().toPoint());
    pressGlobal_ = event->globalPosition().toPoint();
    pressGeometry_ = geometry();
    emit Pressed();
}

void TRectTracker::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return QWidget::mouseMoveEvent(event);
    // The offset is taken from the press, not the last move, so a geometry the owner sets between
    // moves does not add up.
    const QPoint delta = event->globalPosition().toPoint() - pressGlobal_;
    QRect moved = pressGeometry_;
    if (grip_.Left && grip_.Top && grip_.Right && grip_.Bottom) {
        moved.translate(delta);
    } else {
        // The opposite edge stays at least kSmallest (5) away: left 10, right 50, dragged +60
        // gives min(70, 45) = 45.
        if (grip_.Left) moved.setLeft(std::min(moved.left() + delta.x(), moved.right() - kSmallest));
        if (grip_.Right) moved.setRight(std::max(moved.right() + delta.x(), moved.left() + kSmallest));
        if (grip_.Top) moved.setTop(std::min(moved.top() + delta.y(), moved.bottom() - kSmallest));
        if (grip_.Bottom) moved.setBottom(std::max(moved.bottom() + delta.y(), moved.top() + kSmallest));
    }
    // The geometry is set before Moved, so the owner can still place it elsewhere from its slot.
    setGeometry(moved);
    emit Moved(moved);
}

void TRectTracker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace zarvex
