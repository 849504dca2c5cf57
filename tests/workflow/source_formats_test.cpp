#include "workflow/source_formats.h"

#include <gtest/gtest.h>

namespace zarvex {
namespace {

TEST(SourceFormatsTest, DialogPatternsAreLowerCaseEachOnceAndAllFilesTakesNamesWithoutADot) {
    const auto filters = SourceFilters();
    const auto patterns = [&](std::string_view description) {
        for (const TSourceFilter& filter : filters)
            if (filter.Description == description) return FilterPatterns(filter);
        ADD_FAILURE() << description;
        return std::vector<std::string>{};
    };
    const std::vector<std::string> audio = patterns("All Supported Audio Formats");
    EXPECT_EQ(audio.size(), 20u) << "21 listed, *.OGG twice";
    EXPECT_EQ(audio.front(), "*.mp3");
    EXPECT_EQ(audio.back(), "*.dts");
    EXPECT_EQ(patterns("MPEG files (*.mpg,*.mpeg)"), (std::vector<std::string>{"*.mpg", "*.mpeg"}));
    EXPECT_EQ(std::string(filters.back().Description), "All files (*.*)");
    EXPECT_EQ(FilterPatterns(filters.back()), (std::vector<std::string>{"*"}));
}

TEST(SourceFormatsTest, ListedFormatsAreKnownByExtensionInAnyLetterCase) {
    for (const char* name : {"a.avi", "b.AVI", "c.Mp4", "/x/y.tar.mkv", "anim.gif", "song.spx", "clip.m2ts"})
        EXPECT_TRUE(IsListedSourceFormat(name)) << name;
    for (const char* name : {"notes.txt", "avi", "x.avi.bak", "/folder.mp4/readme", ".mp4x", ""})
        EXPECT_FALSE(IsListedSourceFormat(name)) << name;
}

}  // namespace
}  // namespace zarvex
