/*
 * Checks the first and last theme names, and that ThemeFromSetting returns the stored index itself
 * for 0 to ThemeCount - 1 and no value for -1, 7 or 9.
 */
#include "core/theme_names.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvex {
namespace {

TEST(Themes, StoredIndexSelectsOnlyTheSevenThemes) {
    EXPECT_EQ(ThemeNames()[0], std::string("Default"));
    EXPECT_EQ(ThemeNames()[6], std::string("Light blue"));
    for (int stored : {-1, 7, 9})
        EXPECT_FALSE(ThemeFromSetting(stored).has_value()) << stored;
    for (int stored = 0; stored < ThemeCount; ++stored)
        EXPECT_EQ(ThemeFromSetting(stored), stored);
}

}  // namespace
}  // namespace zarvex
