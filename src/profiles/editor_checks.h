#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarvex {

// The checks the option editors make on a typed value before storing it, shared by the option
// panel, the settings dialog and the command line's overrides. One rule for every typed value:
// malformed, zero, negative and out-of-range values are refused; the only correction is an odd
// frame size made even, with its notice.

// A value that passed: the text to store, and a notice the editor shows when it corrected it.
struct TEditorValue {
    std::optional<std::string> Value;  // none: refused
    std::string Message;               // the editor's message: why refused, or the correction notice
    std::string Reason;                // refused: what a valid value is ("Use a whole number of ...")
};

// The title of the box that tells of a corrected frame size.
inline constexpr const char* FrameSizeCorrectionTitle = "Input Error!";

// The ranges of typed values: what every encoder of the profiles can take, and what a stored
// value can be without overflowing.
inline constexpr int MaxFrameDimension = 8192;  // pixels, width and height
inline constexpr int MaxVideoBitRate = 100000;  // kbit/s
inline constexpr int MinAudioBitRate = 1;       // kbit/s, decimals allowed
inline constexpr int MaxAudioBitRate = 1536;    // kbit/s
inline constexpr int MinSampleRate = 8000;      // Hz
inline constexpr int MaxSampleRate = 192000;    // Hz

// A text containing "as source" in any case stays as it is. Otherwise width "x" height, split at
// the last "x", both whole numbers from 1 to MaxFrameDimension; an odd dimension is made even
// (1 becomes 2) with the notice "Frame Size must be a multiple of 2.\nThe correct value:" + the
// corrected size. Anything else is refused with "Frame Size is not a valid value!".
TEditorValue CheckFrameSize(std::string_view text);

// A whole number (leading blanks and a sign allowed) within the range, or exactly "as source".
TEditorValue CheckVideoBitRate(std::string_view text);
TEditorValue CheckSampleRate(std::string_view text);
// The same, and decimal numbers with a full stop (an exponent allowed).
TEditorValue CheckAudioBitRate(std::string_view text);

}  // namespace zarvex
