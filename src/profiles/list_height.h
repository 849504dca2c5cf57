#pragma once

namespace zarvex {

inline constexpr int CatalogueRowHeight = 20;

// Height of the drop-up list after a click in it: 20 per row plus 20, or 386 once the rows
// need more than 386 pixels (the list then scrolls).
constexpr int ClickListHeight(int rowCount) {
    const int rows = rowCount * CatalogueRowHeight;
    return rows > 386 ? 386 : rows + CatalogueRowHeight;
}

// Height right after the catalogue is built: the same rule with a 362-pixel ceiling.
constexpr int BuildListHeight(int rowCount) {
    const int rows = rowCount * CatalogueRowHeight;
    return rows < 363 ? rows + CatalogueRowHeight : 362;
}

// The settings dialog's list, which drops down: 20 per row plus 20, or 247 once the rows need
// more than 247 pixels.
constexpr int DropDownListHeight(int rowCount) {
    const int rows = rowCount * CatalogueRowHeight;
    return rows > 247 ? 247 : rows + CatalogueRowHeight;
}

}  // namespace zarvex
