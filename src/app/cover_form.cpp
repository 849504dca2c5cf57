/*
 * Shows a splash picture centred on the primary screen and, once asked, checks each second until
 * the main window is visible or gone, then closes and deletes itself.
 */
#include "app/cover_form.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace zarvex {

TfrmCover::TfrmCover(const std::string& dataFolder)
    : QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The second picture, when present, replaces the first.
    for (const char* name : {"skin/videocover.jpg", "skin/videoaudiocover.jpg"}) {
        const QString path = QString::fromStdString(dataFolder) + name;
        QPixmap picture;
        if (QFileInfo::exists(path) && picture.load(path)) setPixmap(picture);
    }
    // With neither picture loaded, the label keeps its default size.
    if (!pixmap().isNull()) resize(pixmap().size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmCover::CloseWhenShowing(QWidget* mainWindow) {
    mainWindow_ = mainWindow;
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // A null pointer means the main window was destroyed, which also ends the splash.
        if (!mainWindow_ || mainWindow_->isVisible()) close();
    });
    timer_.start();
}

}  // namespace zarvex
