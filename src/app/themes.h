#pragma once

#include <array>
#include <optional>

namespace zarvex {

inline constexpr int ThemeCount = 7;
inline constexpr int DefaultTheme = 0;

// "Default", "Gray", "Orange", "Purple", "Red", "Green", "Light blue", in menu and setting order.
const std::array<const char*, ThemeCount>& ThemeNames();

// The theme a stored "skinIndex" selects; none for a value outside 0..6, which leaves the
// current theme in place.
std::optional<int> ThemeFromSetting(int skinIndex);

// Applies a theme to the whole application, so windows created later take it too.
void ApplyTheme(int theme);

}  // namespace zarvex
