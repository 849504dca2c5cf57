/*
 * Reads setting texts as numbers with std::from_chars, which must take the whole text, so any
 * trailing character rejects it.
 */
#include "profiles/setting_values.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zarvex {

std::optional<int> WholeValue(std::string_view text) {
    // from_chars takes a minus but no plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12abc" parses "12" but leaves text over, so the end check rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> NumericValue(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> KbitTextToBits(std::string_view text) {
    const std::optional<double> kbit = NumericValue(text);
    if (!kbit) return std::nullopt;
    // Rounding turns "12.2", whose product comes out just under 12200, into 12200.
    const double bits = std::round(*kbit * 1000.0);
    // Zero, negative rates and rates above INT_MAX give none.
    if (bits <= 0 || bits > INT_MAX) return std::nullopt;
    return static_cast<int>(bits);
}

std::optional<int> VolumeScale(std::string_view text) {
    // "256" is matched as text before parsing, so "+256" is returned as the scale 256.
    if (text == "256") return std::nullopt;
    const std::optional<int> scale = WholeValue(text);
    if (!scale) throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    return scale;
}

}  // namespace zarvex
