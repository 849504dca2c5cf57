/*
 * Builds a new file's record from the defaults of TlvFilesRecord, filling only the index, paths,
 * length and zoom mode.
 */
#include "core/files_record.h"

namespace zarvex {

TlvFilesRecord MakeFilesRecord(std::int32_t itemIndex, std::string sourceFile, std::string targetFile,
                               std::int64_t durationMicroseconds, std::string zoomMode) {
    TlvFilesRecord record;
    record.ItemIndex = itemIndex;
    record.SourceFile = std::move(sourceFile);
    record.TargetFile = std::move(targetFile);
    // Integer division truncates: 90999999 µs gives 90.
    record.Duration = static_cast<std::int32_t>(durationMicroseconds / 1000000);
    record.ZoomMode = std::move(zoomMode);
    return record;
}

}  // namespace zarvex
