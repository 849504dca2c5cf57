#include "engine/services/log_level.h"

#include "engine/services/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

// The "loglevel" option's names, in TLogLevel order.
constexpr std::string_view kLevelNames[] = {"quiet",   "panic", "fatal",   "error",
                                            "warning", "info",  "verbose", "debug"};

}  // namespace

int LibraryLevelOf(TLogLevel level) {
    return (static_cast<int>(level) - 1) * 8;
}

TLogLevel LogLevelOfLibrary(int libraryLevel) {
    // C++ division truncates toward zero, so -7..7 all land on llPanic.
    const int index = libraryLevel / 8 + 1;
    return static_cast<TLogLevel>(std::clamp(index, static_cast<int>(llQuiet), static_cast<int>(llDebug)));
}

int LibraryLevelFromText(std::string_view text) {
    for (int i = llQuiet; i <= llDebug; ++i) {
        if (EqualsIgnoringCase(text, kLevelNames[i])) return LibraryLevelOf(static_cast<TLogLevel>(i));
    }
    // from_chars takes no leading '+', which users may still type.
    std::string_view digits = text;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw FFmpegException("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

}  // namespace zarvex
