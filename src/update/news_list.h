#pragma once

// The news the progress window shows one entry at a time, and the newest version the maker's
// feed names. Until a feed or its kept copy provides entries, the built-in ones stand. Qt-free.

#include <string>
#include <vector>

namespace zarvex {

struct TAdInfo {
    std::string Info;  // the line's text
    std::string Url;   // where a click leads
    bool operator==(const TAdInfo&) const = default;
};

const std::vector<TAdInfo>& BuiltInNews();

struct TNewsList {
    std::vector<TAdInfo> Entries = BuiltInNews();
    std::string NewestVersion;  // as the feed writes it ("3.400"); empty while unknown
    bool operator==(const TNewsList&) const = default;
};

}  // namespace zarvex
