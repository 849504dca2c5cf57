#pragma once

// The news line of the progress window: one entry of the news list at a time, changed every
// 10 seconds. Qt-free.

#include <functional>
#include <vector>

#include "update/news_list.h"

namespace zarvex {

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
