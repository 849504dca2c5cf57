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

// What the trim and crop windows set for a row, one line each ("Trim: from 00:00:10.000, 15 s
// kept", "Crop: top 18, left 38, bottom 0, right 0 pixels"); empty when neither is set.
std::string EditsTip(const TFileRow& row);

// A cell's tool tip: the whole path in the source and destination columns (which narrow columns
// cut), the row's trim and crop under the source's path and in the length columns, and why a
// file failed in the progress column.
std::string CellTip(const TFileRow& row, int column);

}  // namespace zarvex
