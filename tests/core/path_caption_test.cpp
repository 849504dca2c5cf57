#include "core/path_caption.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

// A path of the given number of characters ending in ".avi".
std::string PathOf(std::size_t characters) {
    return "/" + std::string(characters - 5, 'x') + ".avi";
}

// Each window's boundary; the rules shared by all (characters, not bytes; the extension) are held
// by the progress window's tests.
TEST(PathCaption, EachWindowShortensPastItsOwnLength) {
    const std::string p45 = PathOf(45), p46 = PathOf(46), p50 = PathOf(50), p51 = PathOf(51);
    const struct {
        std::string Path;
        TPathCaption Where;
        std::string Shown;
    } cases[] = {
        {p45, TPathCaption::FileInformation, p45},
        {p46, TPathCaption::FileInformation, p46.substr(0, 40) + ".." + ".avi" + "  "},
        {p50, TPathCaption::ProgressFile, p50},
        {p51, TPathCaption::ProgressFile, p51.substr(0, 44) + ".." + ".avi"},
        {p50, TPathCaption::TrimSource, p50},
        {p51, TPathCaption::TrimSource, p51.substr(0, 44) + ".." + ".avi" + "  "},
        {p50, TPathCaption::CropSource, p50},
        {p51, TPathCaption::CropSource, p51.substr(0, 44) + ".." + ".avi" + "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortPathCaption(c.Path, c.Where), c.Shown) << c.Path.size();
}

}  // namespace
}  // namespace zarvex
