#pragma once

#include "core/theme_names.h"

namespace zarvex {

// Applies a theme to the whole application, so windows created later take it too.
void ApplyTheme(int theme);

}  // namespace zarvex
