/*
 * Describes the file list's columns and turns a row into each cell's text and tool tip.
 * FileColumns is indexed by the TFileColumn numbers that CellText and CellTip switch on. EditsTip
 * builds the trim and crop lines that both the source tip and the length tips reuse.
 */
#include "workflow/file_columns.h"

#include <filesystem>
#include <stdexcept>

#include "core/time_text.h"
#include "workflow/file_list.h"

namespace zarvex {

const std::array<TFileColumnInfo, FileColumnCount>& FileColumns() {
    // The order must match the TFileColumn enum, because a column number indexes this array and
    // selects the cases below.
    static constexpr std::array<TFileColumnInfo, FileColumnCount> columns{{
        {"Source", 140},
        {"Length", 65},
        {"Trimmed Length", 90},
        {"Destination File", 120},
        {"Progress", 60},
    }};
    return columns;
}

std::string CellText(const TFileRow& row, int column) {
    switch (column) {
        case fcSource:
            return row.Record.SourceFile;
        case fcLength:
            return std::to_string(row.Record.Duration);
        case fcTrimmedLength:
            return std::to_string(row.TrimmedSeconds);
        case fcDestination:
            return std::filesystem::path(row.Record.TargetFile).filename().string();
        case fcProgress:
            return row.Progress;
        default:
            // A column outside the enum throws here, while CellTip returns an empty tip for it.
            throw std::out_of_range("file list column " + std::to_string(column));
    }
}

std::string EditsTip(const TFileRow& row) {
    const TlvFilesRecord& r = row.Record;
    std::string tip;
    // A trim counts when either bound is above zero. The line shows only the start and the kept
    // seconds from TrimmedSeconds, not the end.
    if (r.TrimStart > 0 || r.TrimEnd > 0)
        tip = "Trim: from " + TimeTextMs(r.TrimStart) + ", " + std::to_string(row.TrimmedSeconds) + " s kept";
    if (r.CropTop > 0 || r.CropLeft > 0 || r.CropBottom > 0 || r.CropRight > 0) {
        if (!tip.empty()) tip += "\n";
        tip += "Crop: top " + std::to_string(r.CropTop) + ", left " + std::to_string(r.CropLeft) +
               ", bottom " + std::to_string(r.CropBottom) + ", right " + std::to_string(r.CropRight) +
               " pixels";
    }
    return tip;
}

std::string CellTip(const TFileRow& row, int column) {
    switch (column) {
        case fcSource: {
            const std::string edits = EditsTip(row);
            return edits.empty() ? row.Record.SourceFile : row.Record.SourceFile + "\n" + edits;
        }
        case fcLength:
        case fcTrimmedLength:
            return EditsTip(row);
        case fcDestination:
            return row.Record.TargetFile;
        case fcProgress:
            return row.ProgressTip;
        default:
            return {};
    }
}

}  // namespace zarvex
