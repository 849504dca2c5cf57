#pragma once

#include <QImage>
#include <QWidget>

namespace zarvex {

class TBgrImage;

// A QImage over the picture's bytes (no copy): valid while the picture is neither changed nor freed.
QImage BgrImageView(const TBgrImage& picture);

// The progress window's picture: a fixed-size image that shows the latest converted frame scaled
// to fit, on the light blue background.
class TPreviewImage : public QWidget {
    Q_OBJECT
public:
    TPreviewImage(int width, int height, QWidget* parent = nullptr);

    static QColor Background() { return {166, 202, 240}; }
    // The background only.
    void Clear();
    // The background with the picture over it; a picture without pixels leaves the image as it is.
    void Draw(const TBgrImage& picture);
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace zarvex
