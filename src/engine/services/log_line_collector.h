#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zarvex {

// Assembles library log output into whole lines, one pending text per thread. A prefix is
// used only when it starts a line; text after the last line feed waits for the same thread's
// next message.
class TLogList {
public:
    // Returns the lines completed by this message, without their line feeds.
    std::vector<std::string> Append(std::uint64_t threadId, std::string_view prefix,
                                    std::string_view message);

    // The unfinished text of a thread ("" when none).
    std::string Pending(std::uint64_t threadId) const;

private:
    mutable std::mutex lock_;
    std::map<std::uint64_t, std::string> pending_;
};

}  // namespace zarvex
