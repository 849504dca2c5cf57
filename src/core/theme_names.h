#pragma once

#include <array>
#include <optional>

namespace zarvex {

// The seven colour themes, by the index stored in "skinIndex". How each looks is up to the
// application; the windows need only the index and the names.
inline constexpr int ThemeCount = 7;
inline constexpr int DefaultTheme = 0;

// "Default", "Gray", "Orange", "Purple", "Red", "Green", "Light blue", in menu and setting order.
inline const std::array<const char*, ThemeCount>& ThemeNames() {
    static constexpr std::array<const char*, ThemeCount> names{"Default", "Gray",  "Orange",    "Purple",
                                                               "Red",     "Green", "Light blue"};
    return names;
}

// The theme a stored "skinIndex" selects; none for a value outside 0..6, which leaves the
// current theme in place.
inline std::optional<int> ThemeFromSetting(int skinIndex) {
    if (skinIndex < 0 || skinIndex >= ThemeCount) return std::nullopt;
    return skinIndex;
}

}  // namespace zarvex
