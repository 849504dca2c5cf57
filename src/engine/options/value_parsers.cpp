#include "engine/options/value_parsers.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/parseutils.h>
}

namespace zarvex {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

// from_chars reads no leading '+', which users type.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const std::string_view digits = WithoutPlus(TrimBlanks(text));
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    throw FFmpegException("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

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
    const std::size_t blanks = std::min(text.find_first_not_of(kBlanks), text.size());
    std::string_view rest = text.substr(blanks);
    std::size_t sign = 0;
    if (!rest.empty() && rest.front() == '+') sign = 1;
    rest.remove_prefix(sign);
    double value = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (result.ec != std::errc()) {
        used = 0;
        return 0;
    }
    used = blanks + sign + static_cast<std::size_t>(result.ptr - rest.data());
    return value;
}

std::int64_t ParseTimeValue(std::string_view kind, std::string_view optionName, const std::string& value) {
    std::int64_t microseconds = 0;
    if (av_parse_time(&microseconds, value.c_str(), kind == "duration") < 0) {
        throw FFmpegException("Invalid " + std::string(kind) + " specification for " +
                              std::string(optionName) + ": " + value);
    }
    return microseconds;
}

}  // namespace zarvex
