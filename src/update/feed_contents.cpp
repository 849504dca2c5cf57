/*
 * Reads the feed's count, newest version and news rows from a parsed feed tree rooted at
 * "XMLPackage". NewsCount turns the count text into a bounded number, and ReadFeedContents reads
 * up to that many rows. ApplyFeed then changes a news list only where the feed gave values.
 */
#include "update/feed_contents.h"

#include <algorithm>
#include <charconv>

#include "engine/services/ascii_text.h"
#include "update/version_number.h"

namespace zarvex {

namespace {

constexpr const char* kRoot = "XMLPackage";

std::string Value(const TFeedElement& root, const std::string& path, const char* attribute) {
    return ReadFeedValue(&root, std::string(kRoot) + "." + path, attribute, ".");
}

// "-3" gives 0, "250" and numbers too big for from_chars give MaxNewsCount, and "3a", "-" or
// blanks alone give none.
std::optional<int> NewsCount(std::string_view text) {
    text = TrimBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (negative) return 0;
    unsigned long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range || value > MaxNewsCount) return MaxNewsCount;
    return static_cast<int>(value);
}

}  // namespace

TFeedContents ReadFeedContents(const TFeedElement& root) {
    TFeedContents feed;
    feed.Count = NewsCount(Value(root, "count", "number"));
    const std::string version = Value(root, "videoversion", "number");
    // The version is kept trimmed and only when VersionNumber accepts it.
    if (VersionNumber(version)) feed.NewestVersion = std::string(TrimBlanks(version));
    for (int i = 0; i < feed.Count.value_or(0); ++i) {
        // Rows are read only under a root named "XMLPackage"; a missing row or text ends the loop,
        // and a missing link becomes empty.
        const TFeedElement* row = root.Name == kRoot ? root.Child("row" + std::to_string(i)) : nullptr;
        const std::string* info = row ? row->Attribute("info") : nullptr;
        if (!info) break;
        const std::string* url = row->Attribute("url");
        feed.News.push_back({*info, url ? *url : std::string()});
    }
    return feed;
}

void ApplyFeed(const TFeedContents& feed, TNewsList& news) {
    // Any count, even 0, replaces the entries, so a feed with count 0 empties the news.
    if (feed.Count) news.Entries = feed.News;
    if (!feed.NewestVersion.empty()) news.NewestVersion = feed.NewestVersion;
}

}  // namespace zarvex
