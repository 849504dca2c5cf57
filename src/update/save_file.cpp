/*
 * Writes through QSaveFile, which replaces the target only on commit; a short write cancels it and
 * leaves the old file untouched.
 */
#include "update/save_file.h"

#include <QSaveFile>

namespace zarvex {

bool SaveFileReplacing(const std::string& fileName, const QByteArray& bytes) {
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace zarvex
