#include "engine/services/log_line_collector.h"

namespace zarvex {

std::vector<std::string> TLogList::Append(std::uint64_t threadId, std::string_view prefix,
                                          std::string_view message) {
    std::vector<std::string> lines;
    std::lock_guard guard(lock_);
    std::string& pending = pending_[threadId];
    if (pending.empty()) pending.assign(prefix);  // the prefix belongs to the start of a line only
    pending.append(message);

    std::string::size_type start = 0;
    for (auto feed = pending.find('\n'); feed != std::string::npos; feed = pending.find('\n', start)) {
        lines.emplace_back(pending, start, feed - start);
        start = feed + 1;
    }
    pending.erase(0, start);
    // Threads come and go; keep entries only for unfinished lines.
    if (pending.empty()) pending_.erase(threadId);
    return lines;
}

std::string TLogList::Pending(std::uint64_t threadId) const {
    std::lock_guard guard(lock_);
    const auto it = pending_.find(threadId);
    return it == pending_.end() ? std::string() : it->second;
}

}  // namespace zarvex
