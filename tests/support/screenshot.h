#pragma once

// For the programs that take the README's pictures (scripts/screenshots).

#include <QString>
#include <QWidget>
#include <filesystem>
#include <iostream>

namespace zarvex::testmedia {

// Saves what window shows as picture and names the file on standard output; false, with the
// reason on standard error, when it cannot be written.
inline bool SaveScreenshot(QWidget& window, const std::filesystem::path& picture) {
    const QString file = QString::fromStdString(picture.string());
    if (!window.grab().save(file)) {
        std::cerr << "cannot write " << picture.string() << "\n";
        return false;
    }
    std::cout << picture.string() << "\n";
    return true;
}

}  // namespace zarvex::testmedia
