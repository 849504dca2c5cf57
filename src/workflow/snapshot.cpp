/*
 * Writes the snapshot images chosen in the settings file into the snapshot folder. It reads the
 * preferences and the checked folder once, converts both images to 24-bit RGB once, then saves the
 * files SnapshotFiles lists, in its order, stopping at the first that fails.
 */
#include "workflow/snapshot.h"

#include "core/ini_file.h"
#include "core/message_box.h"
#include "core/output_folder.h"
#include "core/settings_keys.h"
#include "workflow/snapshot_files.h"

namespace zarvex {

std::optional<std::string> SaveSnapshot(const QImage& full, const QImage& small,
                                        const std::string& settingsFile, IMessageBox& messages) {
    TIniFile settings(settingsFile);
    const TPreferences preferences = ReadPreferences(settings);
    const std::string folder = CheckOutputFolder(settings, messages, settings::SnapOutputDir);
    // Converted once outside the loop, so the BMP and the JPEG of one size share the same pixels.
    const QImage fullRgb = full.convertToFormat(QImage::Format_RGB888);
    const QImage smallRgb = small.convertToFormat(QImage::Format_RGB888);
    for (const TSnapshotFile& file : SnapshotFiles(preferences, folder)) {
        const QImage& image = file.Size == TSnapshotSize::Full ? fullRgb : smallRgb;
        const bool saved = file.Jpeg
                               ? image.save(QString::fromStdString(file.Path), "JPG", preferences.JpgQuality)
                               : image.save(QString::fromStdString(file.Path), "BMP");
        // Files written before the failing one stay on disk.
        if (!saved) {
            messages.Show("Error", "Cannot create file \"" + file.Path + "\".", TMsgIcon::Error,
                          TMsgButtons::Ok);
            return std::nullopt;
        }
    }
    // With no file chosen, nothing is written and the folder is still returned.
    return folder;
}

}  // namespace zarvex
