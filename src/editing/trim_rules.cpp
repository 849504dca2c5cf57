/*
 * Turns the trim window's start, end and duration into the record's stored trim fields and back,
 * and maps times to seek bar ticks and back. CommandLineTrim builds a range and sends it through
 * TrimFieldsFor, so the command line stores what the window would.
 */
#include "editing/trim_rules.h"

#include <algorithm>

namespace zarvex {

namespace {

constexpr std::int64_t kMillisecond = 1000;

}  // namespace

TTrimRange TTrimRange::Restored(std::int64_t trimStart, std::int64_t trimEnd, std::int64_t duration) {
    TTrimRange range;
    range.Duration = duration;
    range.Start = trimStart >= 0 ? trimStart : 0;
    // TrimEnd is a length, so the end is the start plus it: TrimStart 2,000,000 with TrimEnd
    // 5,000,000 restores End 7,000,000.
    range.End = trimEnd > 0 ? range.Start + trimEnd : duration;
    return range;
}

bool TTrimRange::SetStart(std::int64_t position) {
    if (position <= 0) return false;
    Start = position;
    return true;
}

bool TTrimRange::SetEnd(std::int64_t position) {
    if (position <= 0) return false;
    End = position;
    return true;
}

void TTrimRange::Reset() {
    Start = 0;
    End = Duration;
}

std::optional<std::int64_t> TTrimRange::ShownLength() const {
    if (End > Start) return End - Start;
    return std::nullopt;
}

std::optional<TTrimFields> TrimFieldsFor(const TTrimRange& range) {
    const auto [start, end, duration] = range;
    if (duration <= 0) return std::nullopt;
    const bool inside = start >= 0 && end > 0 && start < end && end <= duration;
    const std::int64_t kept = inside ? end - start : duration;
    TTrimFields fields;
    fields.TrimStart = start > 0 ? start : 0;
    // E.g. D 10,000,000, S 2,000,000, E 9,999,500: kept 7,999,500 passes both tests and is stored;
    // with S 0 and E equal to D, kept equals D, the second test fails and TrimEnd stays 0.
    if (kept >= kMillisecond && duration - kept >= kMillisecond) fields.TrimEnd = kept;
    // What the conversion keeps: the stored length, or from the start to the end of the source.
    fields.KeptLength =
        fields.TrimEnd > 0 ? fields.TrimEnd : std::max<std::int64_t>(duration - fields.TrimStart, 0);
    return fields;
}

TTrimFields CommandLineTrim(std::int64_t start, std::int64_t length, std::int64_t duration) {
    const TTrimRange range{start, length > 0 ? start + length : duration, duration};
    if (const std::optional<TTrimFields> fields = TrimFieldsFor(range)) return *fields;
    // A duration of 0 or less makes TrimFieldsFor give none; the values are then stored as given,
    // the length doubling as the kept length.
    return {start, length, length};
}

int SelectionTick(std::int64_t time, std::int64_t duration, int maximum) {
    if (duration <= 0 || maximum <= 0) return 0;
    const std::int64_t tick =
        static_cast<std::int64_t>(maximum) * std::clamp<std::int64_t>(time, 0, duration) / duration;
    return static_cast<int>(tick);
}

std::int64_t SeekTime(int position, int maximum, std::int64_t duration) {
    if (maximum <= 0 || duration <= 0) return 0;
    // The division is done in double and the cast truncates toward zero: position 250 of 1000 on
    // 12,000,000 gives 3,000,000.
    return static_cast<std::int64_t>(static_cast<double>(position) / maximum * static_cast<double>(duration));
}

}  // namespace zarvex
