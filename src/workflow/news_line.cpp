/*
 * Picks entries at random from the held list, each call independent of the last, so the same entry
 * may repeat.
 */
#include "workflow/news_line.h"

#include <random>

namespace zarvex {

TNewsRotation::TNewsRotation(std::vector<TAdInfo> news, std::function<int(int)> random)
    : news_(std::move(news)), random_(std::move(random)) {
    if (!random_) {
        // Seeded once from random_device; Next returns early on an empty list, so count is never
        // 0, which would make the range 0..-1.
        random_ = [engine = std::minstd_rand(std::random_device{}())](int count) mutable {
            return std::uniform_int_distribution<int>(0, count - 1)(engine);
        };
    }
}

const TAdInfo* TNewsRotation::Next() {
    if (news_.empty()) return nullptr;
    return &news_[static_cast<std::size_t>(random_(static_cast<int>(news_.size())))];
}

}  // namespace zarvex
