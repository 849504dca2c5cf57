#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zarvex {

// The position the player shows, and which positions are worth an OnPosition event. Called from the
// play thread and the video thread; CurrentPosition may be read from any thread.
class TPositionReport {
public:
    static constexpr std::int64_t kMinStep = 10'000;  // microseconds

    // A new position (microseconds from the file's start). It becomes CurrentPosition; limited to a
    // known duration it is the value to report when none was reported yet or it is more than
    // kMinStep away from the last reported one. Reaching the duration reports the duration itself,
    // once.
    std::optional<std::int64_t> Update(std::int64_t position, std::int64_t duration);

    // -1 before the first update.
    std::int64_t CurrentPosition() const { return current_; }
    // Forgets the positions (a new file, or none).
    void Reset();

private:
    std::atomic<std::int64_t> current_{-1};
    std::mutex lock_;
    std::optional<std::int64_t> lastReported_;
};

}  // namespace zarvex
