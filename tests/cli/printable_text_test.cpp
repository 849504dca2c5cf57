// Names shown on a terminal: control characters are escaped, everything else passes.
#include <gtest/gtest.h>

#include "cli/printable_text.h"

namespace zarvex::cli {
namespace {

TEST(PrintableTextTest, ControlCharactersBecomeVisibleEscapes) {
    const struct {
        std::string Text, Printable;
    } cases[] = {
        {"clip.mp4", "clip.mp4"},
        {"two\nlines.mp4", "two\\nlines.mp4"},
        {"tab\tcr\r.mp4", "tab\\tcr\\r.mp4"},
        {"\x1b[2Kgone.mp4", "\\x1b[2Kgone.mp4"},
        {std::string("nul\0.mp4", 8), "nul\\x00.mp4"},
        {"del\x7f.mp4", "del\\x7f.mp4"},
        {"csi\xc2\x9b"
         "2J.mp4",
         "csi\\u009b2J.mp4"},                                              // U+009B, the 8-bit CSI
        {"caf\xc3\xa9 \xe2\x82\xac.mp4", "caf\xc3\xa9 \xe2\x82\xac.mp4"},  // UTF-8 stays
        {"bad\xff\xfe.mp4", "bad\xff\xfe.mp4"},                            // not UTF-8, not a control
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.Text), c.Printable) << c.Printable;
}

}  // namespace
}  // namespace zarvex::cli
