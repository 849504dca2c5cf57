#pragma once

#include <QColor>
#include <array>

#include "core/theme_names.h"

namespace zarvex {

// Colours of the file list's rows: white even rows, odd rows striped in the theme's colour, and
// the selected row filled and framed in blue, lighter while the list does not have the focus.
inline constexpr std::array<QRgb, ThemeCount> FileListStripes{
    0xe2e6f6,  // Default
    0xececec,  // Gray
    0xf8f2e0,  // Orange
    0xf6e6f1,  // Purple
    0xf7e1e1,  // Red
    0xe2f7e1,  // Green
    0xe1f0f7,  // Light blue
};
inline constexpr QRgb FileListEvenRow = 0xffffff;
inline constexpr QRgb FileListSelectedFocused = 0xb9ccec;
inline constexpr QRgb FileListSelected = 0xe5ecf8;
inline constexpr QRgb FileListFrameFocused = 0x7aa0da;
inline constexpr QRgb FileListFrame = 0x98b5e2;

}  // namespace zarvex
