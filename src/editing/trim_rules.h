#pragma once

// The trim window's arithmetic, and the command line's --trim through the same rule. Times are
// microseconds from the start of the source.

#include <cstdint>
#include <optional>

namespace zarvex {

// What a trim stores in the file's record, and the length the conversion will then keep.
struct TTrimFields {
    std::int64_t TrimStart = 0;   // 0: from the beginning
    std::int64_t TrimEnd = 0;     // the kept length; 0: to the end of the source
    std::int64_t KeptLength = 0;  // what the "Trimmed Length" column shows (in whole seconds)
    bool operator==(const TTrimFields&) const = default;
};

// The window's start S, end E and the source's duration D.
struct TTrimRange {
    std::int64_t Start = 0;
    std::int64_t End = 0;
    std::int64_t Duration = 0;  // 0 until a file opened; below 0 when the file does not say

    // The range a record's trim shows: from TrimStart (when 0 or more), for TrimEnd (when above 0),
    // else to the end.
    static TTrimRange Restored(std::int64_t trimStart, std::int64_t trimEnd, std::int64_t duration);

    // Set Start / Set End from the player's last position; a position of 0 or less changes nothing
    // (just after opening the player has reported none).
    bool SetStart(std::int64_t position);
    bool SetEnd(std::int64_t position);
    // Reset and Default: the whole source.
    void Reset();
    // The length box: E - S when the end lies after the start; none (the box keeps its text)
    // otherwise.
    std::optional<std::int64_t> ShownLength() const;
};

// OK: kept length L = E - S for a range inside the source (0 <= S < E <= D), else the whole D.
// TrimStart = S when above 0; TrimEnd = L, or 0 when L is under a millisecond or within a
// millisecond of the whole source. None when the source's length is not known (no file opened):
// the record keeps the trim it has.
std::optional<TTrimFields> TrimFieldsFor(const TTrimRange& range);

// The command line's "--trim START[,LENGTH]" (length 0: to the end) for a source of that duration,
// as the window would store a start and an end at those times. A duration not known takes the
// values as given.
TTrimFields CommandLineTrim(std::int64_t start, std::int64_t length, std::int64_t duration);

// The seek bar: where a time lies on a bar of 0..maximum (Max x time / D, truncated, within the
// bar; 0 while D is not known), and the time a bar position stands for (Trunc(position / Max x D)).
int SelectionTick(std::int64_t time, std::int64_t duration, int maximum);
std::int64_t SeekTime(int position, int maximum, std::int64_t duration);

}  // namespace zarvex
