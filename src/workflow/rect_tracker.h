#pragma once

#include <QRect>
#include <QWidget>

namespace zarvex {

// A rubber-band rectangle lying over a picture: a 2-pixel frame with eight handles, moved by
// dragging its inside and resized by its handles. It only reports: after each mouse move it has
// already taken the new geometry, and its owner may place it again (to keep it on the picture).
class TRectTracker : public QWidget {
    Q_OBJECT
public:
    explicit TRectTracker(QWidget* parent = nullptr);

    static constexpr int FrameWidth = 2;
    static constexpr int HandleSize = 6;
    static QColor FrameColour() { return {255, 255, 255}; }

signals:
    void Pressed();
    void Moved(const QRect& geometry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Which edges a press moves: all four for the inside.
    struct TGrip {
        bool Left = false, Top = false, Right = false, Bottom = false;
    };
    TGrip GripAt(QPoint point) const;
    QRect HandleRect(int column, int row) const;

    bool dragging_ = false;
    TGrip grip_;
    QPoint pressGlobal_;
    QRect pressGeometry_;
};

}  // namespace zarvex
