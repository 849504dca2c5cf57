#pragma once

#include <array>
#include <string>

namespace zarvex {

struct TFileRow;

// The file list's columns, in display order.
enum TFileColumn : int { fcSource, fcLength, fcTrimmedLength, fcDestination, fcProgress };
inline constexpr int FileColumnCount = 5;

struct TFileColumnInfo {
    const char* Caption;
    int Width;  // pixels, set again whenever the list gets its first row
};

const std::array<TFileColumnInfo, FileColumnCount>& FileColumns();

// What a row shows in a column: the source path, its length and kept length in whole seconds,
// the output file's name without its folder, and the progress text.
std::string CellText(const TFileRow& row, int column);

}  // namespace zarvex
