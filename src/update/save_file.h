#pragma once

#include <QByteArray>
#include <string>

namespace zarvex {

// Replaces the file with the bytes, all or nothing: written beside it and renamed over it, so a
// failure leaves the old file as it was. False when anything fails.
bool SaveFileReplacing(const std::string& fileName, const QByteArray& bytes);

}  // namespace zarvex
