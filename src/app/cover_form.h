#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <string>

namespace zarvex {

// The splash: a borderless, centred picture shown while the main window is built. It closes
// itself on a 1000 ms timer once the main window is showing.
class TfrmCover : public QLabel {
    Q_OBJECT
public:
    // dataFolder holds the pictures (skin/), with a trailing "/".
    explicit TfrmCover(const std::string& dataFolder);

    void CloseWhenShowing(QWidget* mainWindow);

private:
    QTimer timer_;
    QPointer<QWidget> mainWindow_;
};

}  // namespace zarvex
