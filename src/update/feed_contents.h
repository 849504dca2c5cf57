#pragma once

// What the program takes from a feed document: the number of news rows, the newest version and
// the rows themselves, read through ReadFeedValue's rules. Qt-free.

#include <optional>
#include <string>
#include <vector>

#include "update/feed_tree.h"
#include "update/news_list.h"

namespace zarvex {

// No feed is trusted with more rows than this.
inline constexpr int MaxNewsCount = 100;

struct TFeedContents {
    // "count" as a decimal integer (negative counts as 0), at most MaxNewsCount; nothing when it is
    // not a number, and then the feed has no say over the news.
    std::optional<int> Count;
    // "videoversion" as written ("3.400") when it is a version number; empty otherwise.
    std::string NewestVersion;
    // Rows 0 to Count - 1, each with its text and link from this one document, ending early at
    // the first row that is missing or has no text.
    std::vector<TAdInfo> News;
};

TFeedContents ReadFeedContents(const TFeedElement& root);

// The news list after a feed was read: its entries only when it gave a count, its version only
// when it names one.
void ApplyFeed(const TFeedContents& feed, TNewsList& news);

}  // namespace zarvex
