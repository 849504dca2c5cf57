/*
 * Checks the open dialog's file-type filters and the matching of names against them. One test
 * reads the patterns of named filters and the final catch-all filter, and another feeds sample
 * paths to the extension check in both letter cases. The third test looks up each listed pattern
 * in the system MIME glob database. It then compares the media types found with the MimeType line
 * of the desktop entry, so both must change together.
 */
#include "workflow/source_formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace zarvex {
namespace {

TEST(SourceFormatsTest, DialogPatternsAreLowerCaseEachOnceAndAllFilesTakesNamesWithoutADot) {
    const auto filters = SourceFilters();
    // Looks a filter up by its exact description, and records a failure but returns an empty list
    // when none matches, so later checks still run.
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
    // The catch-all filter comes last, and its one pattern is a bare "*" rather than "*.*", so
    // names with no extension also match.
    EXPECT_EQ(std::string(filters.back().Description), "All files (*.*)");
    EXPECT_EQ(FilterPatterns(filters.back()), (std::vector<std::string>{"*"}));
}

TEST(SourceFormatsTest, ListedFormatsAreKnownByExtensionInAnyLetterCase) {
    // Matching goes by the last extension only, so folders in the path and earlier dots such as
    // ".tar" don't matter.
    for (const char* name : {"a.avi", "b.AVI", "c.Mp4", "/x/y.tar.mkv", "anim.gif", "song.spx", "clip.m2ts"})
        EXPECT_TRUE(IsListedSourceFormat(name)) << name;
    // A trailing ".bak", a dotted folder name, a longer extension and the empty string must all be
    // rejected.
    for (const char* name : {"notes.txt", "avi", "x.avi.bak", "/folder.mp4/readme", ".mp4x", ""})
        EXPECT_FALSE(IsListedSourceFormat(name)) << name;
}

// Skips empty parts, so the trailing ';' that ends a desktop entry's list adds no empty type.
std::set<std::string> Split(const std::string& text, char separator) {
    std::set<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.insert(part);
    return parts;
}

// A file manager offers the program for exactly the media types that the MIME database gives the
// extensions the open dialog lists (shared-mime-info's globs2: "weight:type:glob[:flags]").
TEST(SourceFormatsTest, DesktopEntryOffersTheMediaTypesOfTheListedExtensions) {
    const char* globs = "/usr/share/mime/globs2";
    if (!std::filesystem::exists(globs)) GTEST_SKIP() << "no MIME database (shared-mime-info)";
    // Types that share an extension with a media format without being one (Qt Linguist's *.ts).
    const std::set<std::string> unrelated = {"text/vnd.trolltech.linguist",
                                             "application/x-apple-systemprofiler+xml"};
    std::set<std::string> listed;
    // Drops the last filter so its "*" pattern can't match every glob in the database.
    for (const TSourceFilter& filter : SourceFilters().first(SourceFilters().size() - 1))
        for (const std::string& pattern : FilterPatterns(filter))
            listed.insert(pattern);

    std::set<std::string> expected;
    std::ifstream database(globs);
    for (std::string line; std::getline(database, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string weight, type, glob;
        // Only the first three fields are read, and the optional flags field is ignored.
        std::getline(fields, weight, ':');
        std::getline(fields, type, ':');
        std::getline(fields, glob, ':');
        // Globs are compared as literal text, so only database entries spelled exactly like a
        // dialog pattern count.
        if (listed.count(glob) && !unrelated.count(type)) expected.insert(type);
    }

    std::ifstream entry(ZARVEX_DESKTOP_ENTRY);
    ASSERT_TRUE(entry) << ZARVEX_DESKTOP_ENTRY;
    std::set<std::string> offered;
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with("MimeType=")) offered = Split(line.substr(9), ';');
    EXPECT_EQ(offered, expected);
}

}  // namespace
}  // namespace zarvex
