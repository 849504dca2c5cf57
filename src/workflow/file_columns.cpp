#include "workflow/file_columns.h"

#include <filesystem>
#include <stdexcept>

#include "workflow/file_list.h"

namespace zarvex {

const std::array<TFileColumnInfo, FileColumnCount>& FileColumns() {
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
            throw std::out_of_range("file list column " + std::to_string(column));
    }
}

}  // namespace zarvex
