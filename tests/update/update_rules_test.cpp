// The rules of the update check that need no network and no window: version numbers, the feed's
// element tree and what the program takes from it, where the feed files live.
#include <gtest/gtest.h>

#include <clocale>

#include "update/feed_contents.h"
#include "update/feed_tree.h"
#include "update/update_rules.h"
#include "update/version_number.h"

namespace zarvex {
namespace {

// VersionNumber trims blanks and then accepts only digits with at most one point. Signs,
// exponents, commas, words, a lone point, a second point or trailing letters give nullopt.
TEST(VersionNumber, ReadsDecimalTextTheSameUnderEveryLocale) {
    const struct {
        const char* Text;
        std::optional<double> Number;
    } cases[] = {
        {" 3.300 ", 3.3},        {"3.400", 3.4},          {"10.0123", 10.0123},    {"4", 4.0},
        {"", std::nullopt},      {"error", std::nullopt}, {"3,400", std::nullopt}, {"3.4beta", std::nullopt},
        {"-3.4", std::nullopt},  {"1e9", std::nullopt},   {"inf", std::nullopt},   {".", std::nullopt},
        {"3.4.1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionNumber(c.Text), c.Number) << '"' << c.Text << '"';

    // Under a locale with a decimal comma, where one is installed, a point still reads.
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // A locale that is not installed is skipped, so the test still passes where neither locale
        // exists.
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        EXPECT_EQ(VersionNumber("3.400"), 3.4) << locale;
        EXPECT_EQ(VersionNumber("3,400"), std::nullopt) << locale;
    }
    // Restores the C numeric locale so that later tests in the process parse as before.
    std::setlocale(LC_NUMERIC, "C");
}

// An upgrade is offered only when the newest and running versions both parse, the newest is
// greater, and it is not the declined version as a number. Versions compare as numbers, so "3.3"
// equals " 3.300 " and " 3.400" matches "3.4".
TEST(VersionNumber, OffersOnlyANewerVersionNotDeclinedBefore) {
    const struct {
        const char *Newest, *Running, *Declined;
        bool Offer;
    } cases[] = {
        {"3.400", " 3.300 ", "", true},        // newer
        {"3.300", " 3.300 ", "", false},       // the same
        {"3.3", " 3.300 ", "", false},         // the same number written shorter
        {"3.200", " 3.300 ", "", false},       // older
        {"3.400", " 3.300 ", "3.400", false},  // declined before
        {"3.4", " 3.300 ", " 3.400", false},   // declined before, written otherwise
        {"3.500", " 3.300 ", "3.400", true},   // a later version is offered again
        {"error", " 3.300 ", "", false},       // no number in the feed
        {"3.400", "", "", false},              // no running version
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShouldOfferUpgrade(c.Newest, c.Running, c.Declined), c.Offer)
            << c.Newest << " " << c.Declined;
    EXPECT_EQ(UpgradeQuestion("Zarvex Video to Audio Converter", "3.400"),
              "Do you want to upgrade to Zarvex Video to Audio Converter 3.400 now?");
}

// The folder part of the settings path keeps its trailing slash; a bare file name gives "./".
TEST(FeedFiles, LiveBesideTheSettingsFile) {
    EXPECT_EQ(FeedFolder("/home/u/.config/zarvex/zarvexvideoaudioconverter.ini"), "/home/u/.config/zarvex/");
    EXPECT_EQ(FeedFolder("zarvexvideoaudioconverter.ini"), "./");
}

// The braces follow TFeedElement's member order, where the text comes before the children, unlike
// the parameters here.
TFeedElement Element(std::string name, std::vector<std::pair<std::string, std::string>> attributes = {},
                     std::vector<TFeedElement> children = {}, std::string text = {}) {
    return {std::move(name), std::move(attributes), std::move(text), std::move(children)};
}

// <XMLPackage><count number=".."/><videoversion number=".."/><row0 .../>...</XMLPackage>
TFeedElement Feed(const std::string& count, const std::string& version, std::vector<TFeedElement> rows) {
    std::vector<TFeedElement> children{Element("count", {{"number", count}}),
                                       Element("videoversion", {{"number", version}})};
    for (TFeedElement& row : rows)
        children.push_back(std::move(row));
    return Element("XMLPackage", {}, std::move(children));
}

// A news row named row<index> whose first attribute is info and second is url; erasing the first
// attribute gives a row with no text.
TFeedElement Row(int index, std::string info, std::string url) {
    return Element("row" + std::to_string(index), {{"info", std::move(info)}, {"url", std::move(url)}});
}

// Paths begin with the root's own name and split on the given delimiter. Names match with letter
// case, and the first child with a name wins. A missing element gives an empty string, a missing
// attribute on a found element gives "error", and a blank attribute name reads the element's text.
TEST(ReadFeedValue, WalksThePathAndNamesWhatIsMissing) {
    const TFeedElement feed = Element(
        "XMLPackage", {},
        {Element("count", {{"number", "2"}}), Element("Count", {{"number", "9"}}),
         Element("note", {}, {}, "plain text"), Element("row0", {{"info", "First"}, {"url", "https://a/"}}),
         Element("row0", {{"info", "Second of that name"}}),
         Element("a", {}, {Element("b", {{"c", "deep"}})})});
    const struct {
        const char *Path, *Attribute, *Delimiter;
        std::string Value;
    } cases[] = {
        {"XMLPackage.count", "number", ".", "2"},
        {"XMLPackage.Count", "number", ".", "9"},   // letter case counts
        {"XMLPackage.row0", "info", ".", "First"},  // the first child of that name
        {"XMLPackage.row0", "url", ".", "https://a/"},
        {"XMLPackage.a.b", "c", ".", "deep"},
        {"XMLPackage/a/b", "c", "/", "deep"},
        {"XMLPackage.note", "", ".", "plain text"},  // no attribute name: the element's text
        {"XMLPackage.note", " ", ".", "plain text"},
        {"xmlpackage.count", "number", ".", ""},  // not the root's name
        {"Other.count", "number", ".", ""},
        {"XMLPackage.row7", "info", ".", ""},  // no such element
        {"XMLPackage.count.x", "number", ".", ""},
        {"XMLPackage.count", "value", ".", "error"},  // no such attribute
        {"XMLPackage", "number", ".", "error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFeedValue(&feed, c.Path, c.Attribute, c.Delimiter), c.Value)
            << c.Path << " " << c.Attribute;
    // Without a document the answer is "error", as for a missing attribute.
    EXPECT_EQ(ReadFeedValue(nullptr, "XMLPackage.count", "number", "."), "error") << "no document";
}

// ReadFeedContents trims and parses the count, caps it at 100 and raises negatives to 0. It reads
// rows from row0 upward until the count is reached or a row is missing or has no info. A count
// that is not a number reads no rows, and another root gives neither count nor version.
TEST(FeedContents, CountVersionAndRowsFromOneDocument) {
    const auto rows = [](int count) {
        std::vector<TFeedElement> made;
        for (int i = 0; i < count; ++i)
            made.push_back(
                Row(i, "News " + std::to_string(i), "https://www.zarvex.com/" + std::to_string(i)));
        return made;
    };
    struct Case {
        const char* Name;
        TFeedElement Feed;
        std::optional<int> Count;
        std::string Version;
        std::size_t Rows;
    };
    // Rows 0, 1 and 3 remain, so reading stops after row1 although the count is 4.
    std::vector<TFeedElement> gap = rows(4);
    gap.erase(gap.begin() + 2);  // row2 missing
    // Row 1 loses its info attribute, so only row0 is read.
    std::vector<TFeedElement> noText = rows(3);
    noText[1].Attributes.erase(noText[1].Attributes.begin());
    const Case cases[] = {
        {"two rows", Feed("2", "3.400", rows(2)), 2, "3.400", 2},
        {"count 0", Feed("0", "3.400", rows(2)), 0, "3.400", 0},
        {"blanks around numbers", Feed(" 1 ", " 3.400 ", rows(1)), 1, "3.400", 1},
        {"capped at 100", Feed("150", "3.400", rows(150)), 100, "3.400", 100},
        {"huge count", Feed("99999999999999999999999", "3.400", rows(3)), 100, "3.400", 3},
        {"negative count", Feed("-3", "3.400", rows(3)), 0, "3.400", 0},
        {"stops at a missing row", Feed("4", "3.400", gap), 4, "3.400", 2},
        {"stops at a row without text", Feed("3", "3.400", noText), 3, "3.400", 1},
        {"more rows than said", Feed("1", "3.400", rows(3)), 1, "3.400", 1},
        {"count not a number", Feed("many", "3.400", rows(2)), std::nullopt, "3.400", 0},
        {"version not a number", Feed("2", "3,400", rows(2)), 2, "", 2},
        {"another root", Element("Package", {}, {Element("count", {{"number", "2"}})}), std::nullopt, "", 0},
    };
    // Row URLs are checked by index, which also shows that rows come out in order.
    for (const Case& c : cases) {
        const TFeedContents feed = ReadFeedContents(c.Feed);
        EXPECT_EQ(feed.Count, c.Count) << c.Name;
        EXPECT_EQ(feed.NewestVersion, c.Version) << c.Name;
        ASSERT_EQ(feed.News.size(), c.Rows) << c.Name;
        for (std::size_t i = 0; i < feed.News.size(); ++i)
            EXPECT_EQ(feed.News[i].Url, "https://www.zarvex.com/" + std::to_string(i)) << c.Name;
    }
    // A row without a link still has its text.
    const TFeedContents linkless =
        ReadFeedContents(Feed("1", "3.400", {Element("row0", {{"info", "Only text"}})}));
    EXPECT_EQ(linkless.News, (std::vector<TAdInfo>{{"Only text", ""}}));
}

// ApplyFeed changes the list only when the feed has a count. It then replaces the entries
// wholesale, and an empty feed version keeps the version already known.
TEST(FeedContents, ReplacesTheNewsOnlyWhenTheFeedGivesACount) {
    TNewsList news;
    // A fresh list starts with seven built-in entries.
    ASSERT_EQ(news.Entries.size(), 7u) << "the built-in news";
    ApplyFeed({std::nullopt, "", {}}, news);
    EXPECT_EQ(news, TNewsList{}) << "a feed without a count changes nothing";
    ApplyFeed({0, "3.400", {}}, news);
    EXPECT_TRUE(news.Entries.empty());
    EXPECT_EQ(news.NewestVersion, "3.400");
    ApplyFeed({1, "", {{"a", "https://b/"}}}, news);
    EXPECT_EQ(news.Entries, (std::vector<TAdInfo>{{"a", "https://b/"}}));
    EXPECT_EQ(news.NewestVersion, "3.400") << "a feed without a version keeps the one known";
}

}  // namespace
}  // namespace zarvex
