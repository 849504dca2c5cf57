/*
 * Checks that FormatVersionText writes the major number, a dot, then the minor, release and build
 * numbers run together, with one space on each side; for example, 10, 0, 12, 3 gives " 10.0123 ".
 */
#include "core/version_text.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

TEST(VersionText, MinorReleaseAndBuildRunTogether) {
    struct Case {
        int major, minor, release, build;
        const char* text;
    };
    const Case cases[] = {
        {3, 3, 0, 0, " 3.300 "},
        {1, 2, 3, 4, " 1.234 "},
        {10, 0, 12, 3, " 10.0123 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatVersionText(c.major, c.minor, c.release, c.build), c.text);
    }
}

}  // namespace
}  // namespace zarvex
