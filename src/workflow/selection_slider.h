#pragma once

#include <QSlider>

namespace zarvex {

// The editing windows' seek bar: a horizontal slider that paints a selection band (the trimmed
// part) under its thumb, can hide its thumb (no file length to seek in), jumps to where the left
// button presses on the groove, and says when the left button is released on it, after a click
// or after a drag alike.
class TSelectionSlider : public QSlider {
    Q_OBJECT
public:
    // Beside the play and pause buttons, under the editing windows' 370-pixel previews.
    static constexpr int EditingWidth = 310;

    // The width is fixed: the bar's maximum is set to it when a file opens, before the window shows.
    explicit TSelectionSlider(QWidget* parent, int width = EditingWidth);

    // The band between two slider values (in either order).
    void SetSelection(int start, int end);
    void ClearSelection();
    bool HasSelection() const { return selectionStart_ >= 0; }
    int SelectionStart() const { return selectionStart_; }
    int SelectionEnd() const { return selectionEnd_; }
    // The band's pixels along the groove (empty without a selection).
    QRect SelectionRect() const;
    static QColor SelectionColour() { return {0, 120, 215}; }

    void SetThumbVisible(bool visible);
    bool ThumbVisible() const { return thumbVisible_; }

signals:
    void Released(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
    bool thumbVisible_ = true;
};

}  // namespace zarvex
