#pragma once

#include <QSlider>

namespace zarvex {

// The preview's seek bar: a slider whose thumb can be hidden (a file without a length has nothing
// to seek in). A release of the left button over it, or the end of a drag, is told once through
// SeekRequested, after Qt has moved the value.
class TSeekBar : public QSlider {
    Q_OBJECT
public:
    explicit TSeekBar(QWidget* parent = nullptr);

    bool ThumbVisible() const { return thumbVisible_; }
    void SetThumbVisible(bool visible);

signals:
    void SeekRequested(int position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RequestSeek();

    bool thumbVisible_ = true;
    bool seekPending_ = false;
};

}  // namespace zarvex
