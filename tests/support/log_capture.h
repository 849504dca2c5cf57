#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/ff_logger.h"

namespace zarvex::test {

struct TLogged {
    TLogLevel Level;
    std::string Text;
    bool operator==(const TLogged&) const = default;
};
void PrintTo(const TLogged& logged, std::ostream* out);

// Takes over the process-wide logger while it lives: messages (of one sender, or of all when none is
// given) are delivered on the calling thread at every level down to info and collected; the
// logger is given back as it was found.
class TLogCapture {
public:
    explicit TLogCapture(const void* sender = nullptr);
    ~TLogCapture();
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    std::vector<TLogged> Messages() const;
    void Clear();
    // Messages with exactly this level and text.
    int Count(TLogLevel level, const std::string& text) const;
    // Texts at warning level or worse.
    std::vector<std::string> Problems() const;

private:
    TFFLogger& logger_;
    TLogLevel savedLevel_;
    bool savedTrigger_;
    mutable std::mutex lock_;
    std::vector<TLogged> messages_;
};

}  // namespace zarvex::test
