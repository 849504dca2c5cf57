#include "app/qt_desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace zarvex {

void TQtDesktop::OpenUrl(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void TQtDesktop::OpenFolder(const std::string& folder) {
    // fromLocalFile makes a file URL, so characters such as # or ? in a folder name stay part of
    // the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

}  // namespace zarvex
