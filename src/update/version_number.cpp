/*
 * Reads version texts as decimal numbers with std::from_chars, which ignores the locale. It first
 * checks that only digits and at most one point remain once the blanks are trimmed. IsNewerVersion
 * compares two such numbers.
 */
#include "update/version_number.h"

#include <charconv>
#include <cmath>

#include "engine/services/ascii_text.h"

namespace zarvex {

std::optional<double> VersionNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    // Digits and one point only: no sign, exponent, "inf" or "nan" that from_chars would take.
    bool point = false;
    // A second point fails the digit test, so "3.4.1" is refused.
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    // A lone point passes the scan but holds no digit to convert.
    if (text == ".") return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsNewerVersion(std::string_view newest, std::string_view running) {
    const std::optional<double> a = VersionNumber(newest);
    const std::optional<double> b = VersionNumber(running);
    // Comparing as doubles makes "3.4" equal to "3.400" and puts "3.10" below "3.9".
    return a && b && *a > *b;
}

}  // namespace zarvex
