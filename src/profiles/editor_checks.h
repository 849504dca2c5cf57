#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarvex {

// The checks the option editors make on a typed value before storing it, shared by the option
// panel, the settings dialog and the command line's overrides.

// A value that passed: the text to store, and a notice the editor shows when it corrected it.
struct TEditorValue {
    std::optional<std::string> Value;  // none: refused, Message says why
    std::string Message;
};

// The title of the box that tells of a corrected frame size.
inline constexpr const char* FrameSizeCorrectionTitle = "Input Error!";

// A text containing "as source" in any case stays as it is. Otherwise width "x" height, split at
// the last "x", both whole numbers; odd or zero dimensions are made even ("Frame Size must be a
// multiple of 2.\nThe correct value:" + the corrected size), anything else is refused with
// "Frame Size is not a valid value!".
TEditorValue CheckFrameSize(std::string_view text);

// A whole number (leading blanks and a sign allowed) or exactly "as source".
TEditorValue CheckVideoBitRate(std::string_view text);
TEditorValue CheckSampleRate(std::string_view text);
// The same, and decimal numbers with a full stop (an exponent allowed).
TEditorValue CheckAudioBitRate(std::string_view text);

}  // namespace zarvex
