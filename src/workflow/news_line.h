#pragma once

// The news line of the progress window: one entry of the news list at a time, changed every
// 10 seconds. Until the update check fetches the maker's feed, the built-in entries are shown.
// Qt-free.

#include <functional>
#include <string>
#include <vector>

namespace zarvex {

struct TAdInfo {
    std::string Info;  // the line's text
    std::string Url;   // where a click leads
};

const std::vector<TAdInfo>& BuiltInNews();

// The address a click on the entry opens: its link with "?" + product + " " + newest version
// appended, so the site knows who asks; empty when the link is not a web address.
std::string NewsClickAddress(const TAdInfo& entry, const std::string& productName,
                             const std::string& newestVersion);

// Picks entries at random. random(n) returns a number in 0..n-1.
class TNewsRotation {
public:
    explicit TNewsRotation(std::vector<TAdInfo> news, std::function<int(int)> random = {});
    // The next entry to show; nullptr when the list is empty.
    const TAdInfo* Next();

private:
    std::vector<TAdInfo> news_;
    std::function<int(int)> random_;
};

}  // namespace zarvex
