#pragma once

#include <QImage>
#include <optional>
#include <string>

namespace zarvex {

class IMessageBox;

// Saves a snapshot as the settings file asks ("SnapOutPutDir", "snapFullSize", "snapSmallSize",
// "snapBmp", "snapJpg", "jpgCmp"): BMP files at 24 bits a pixel, JPEG files at the stored quality
// (1..100). A folder that cannot be made is replaced by the default one, with the warning. A file
// that cannot be written is reported in an error box naming it, and the rest of the snapshot is
// not written. Returns the folder written to (ending in "/"), none after a failure.
std::optional<std::string> SaveSnapshot(const QImage& full, const QImage& small,
                                        const std::string& settingsFile, IMessageBox& messages);

}  // namespace zarvex
