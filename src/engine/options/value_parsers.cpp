/*
 * Converts option text into numbers and times without depending on the C locale. ParseInteger,
 * ParseInteger64 and ParseFloat each go through ParseWhole, which trims blanks, drops one leading
 * '+' and succeeds only when std::from_chars consumes every remaining character. LeadingFloat
 * reads only a numeric prefix and reports how many characters it used. ParseTimeValue passes the
 * text to av_parse_time.
 */
#include "engine/options/value_parsers.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/services/ascii_text.h"
#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/parseutils.h>
}

namespace zarvex {

namespace {

// from_chars reads no leading '+', which users type.
std::string_view WithoutPlus(std::string_view text) {
    // A lone "+" is kept, and so are "+-5" and "++5", so that from_chars rejects them instead of
    // reading the part after the '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const std::string_view digits = WithoutPlus(TrimBlanks(text));
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    // A trailing character fails here, so "12x" is refused. An out-of-range value fails too,
    // because ec is then result_out_of_range.
    return result.ec == std::errc() && result.ptr == end;
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw FFmpegException("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

int ParseInteger(std::string_view text) {
    int value = 0;
    if (!ParseWhole(text, value)) ThrowNotInteger(text);
    return value;
}

std::int64_t ParseInteger64(std::string_view text) {
    std::int64_t value = 0;
    if (!ParseWhole(text, value)) ThrowNotInteger(text);
    return value;
}

double ParseFloat(std::string_view text) {
    double value = 0;
    if (!ParseWhole(text, value)) {
        throw FFmpegException("'" + std::string(text) + "' is not a valid floating point value");
    }
    return value;
}

double LeadingFloat(std::string_view text, std::size_t& used) {
    std::string_view rest = TrimBlanksLeft(text);
    const std::size_t blanks = text.size() - rest.size();
    std::size_t sign = 0;
    if (!rest.empty() && rest.front() == '+') sign = 1;
    rest.remove_prefix(sign);
    double value = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (result.ec != std::errc()) {
        used = 0;
        return 0;
    }
    // Example: "  +1.5x" gives 2 blanks and 1 sign, and from_chars reads 3 characters, so used is
    // 6 and the value is 1.5.
    used = blanks + sign + static_cast<std::size_t>(result.ptr - rest.data());
    return value;
}

std::int64_t ParseTimeValue(std::string_view kind, std::string_view optionName, const std::string& value) {
    std::int64_t microseconds = 0;
    // A nonzero third argument makes av_parse_time read a duration rather than a date.
    if (av_parse_time(&microseconds, value.c_str(), kind == "duration") < 0) {
        throw FFmpegException("Invalid " + std::string(kind) + " specification for " +
                              std::string(optionName) + ": " + value);
    }
    return microseconds;
}

}  // namespace zarvex
