/*
 * Validates values typed into the option editors and returns a TEditorValue: the text accepted as
 * typed, a refusal with message and reason, or for a frame size a corrected even size with a
 * notice. The whole-number checks share CheckWholeInRange, and numbers are parsed only after
 * leading spaces are stripped. "as source" must match exactly, except in a frame size, where it
 * may appear anywhere in any case.
 */
#include "profiles/editor_checks.h"

#include <algorithm>

#include "engine/services/ascii_text.h"
#include "profiles/profile_file.h"
#include "profiles/setting_values.h"

namespace zarvex {
namespace {

// Numbers are read as the editors read them: leading blanks are allowed, trailing ones are not.
std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

std::optional<int> Whole(std::string_view text) {
    return WholeValue(WithoutLeadingBlanks(text));
}

TEditorValue Accepted(std::string_view text) {
    return {std::string(text), {}, {}};
}

TEditorValue Refused(const char* message, std::string reason) {
    return {std::nullopt, message, std::move(reason)};
}

std::string Range(int low, int high) {
    return "from " + std::to_string(low) + " to " + std::to_string(high);
}

// W - W mod 2, and a result of 0 becomes 2: 1 is the only odd value that rounds up.
int MadeEven(int value) {
    // Sides here are already within 1..8192, so the remainder is 0 or 1: 7 gives 6, 8 stays 8, and
    // 1 gives 0, which becomes 2.
    const int even = value - value % 2;
    return even == 0 ? 2 : even;
}

// A whole number in range, or "as source".
TEditorValue CheckWholeInRange(std::string_view text, int low, int high, const char* unit,
                               const char* message) {
    const std::optional<int> value = Whole(text);
    // The "as source" test uses the untrimmed text, and accepted text is stored as typed, leading
    // blanks included.
    if (text == AsSource || (value && *value >= low && *value <= high)) return Accepted(text);
    return Refused(message, std::string("Use a whole number of ") + unit + " " + Range(low, high) +
                                ", or \"as source\".");
}

}  // namespace

TEditorValue CheckFrameSize(std::string_view text) {
    if (AsciiLowerCase(text).find(AsSource) != std::string::npos) return Accepted(text);
    constexpr const char* kInvalid = "Frame Size is not a valid value!";
    const std::string reason = "Use WIDTHxHEIGHT with each side " + Range(1, MaxFrameDimension) +
                               " pixels (an odd side is made even), or \"as source\".";
    // The split is at the last "x", so everything before it must parse as the width.
    const std::size_t x = text.rfind('x');
    if (x == std::string_view::npos) return Refused(kInvalid, reason);
    const std::optional<int> width = Whole(text.substr(0, x));
    const std::optional<int> height = Whole(text.substr(x + 1));
    const auto inRange = [](const std::optional<int>& side) {
        return side && *side >= 1 && *side <= MaxFrameDimension;
    };
    if (!inRange(width) || !inRange(height)) return Refused(kInvalid, reason);
    // When both sides are already even, the typed text itself is stored, not a rebuilt one.
    if (*width % 2 == 0 && *height % 2 == 0) return Accepted(text);
    // "721x405" becomes "720x404"; "1x3" becomes "2x2".
    const std::string corrected = std::to_string(MadeEven(*width)) + "x" + std::to_string(MadeEven(*height));
    // A correction is still an acceptance: Value holds the corrected size, Message the notice and
    // Reason stays empty.
    return {corrected, "Frame Size must be a multiple of 2.\nThe correct value:" + corrected, {}};
}

TEditorValue CheckVideoBitRate(std::string_view text) {
    return CheckWholeInRange(text, 1, MaxVideoBitRate, "kbit/s", "Video BitRate is not a valid value!");
}

TEditorValue CheckSampleRate(std::string_view text) {
    return CheckWholeInRange(text, MinSampleRate, MaxSampleRate, "Hz",
                             "Audio SampleRate is not a valid value!");
}

TEditorValue CheckAudioBitRate(std::string_view text) {
    // Decimals are allowed here, and the double is compared against whole bounds, so 1536.0 passes
    // while 1536.5 is refused.
    const std::optional<double> value = NumericValue(WithoutLeadingBlanks(text));
    if (text == AsSource || (value && *value >= MinAudioBitRate && *value <= MaxAudioBitRate))
        return Accepted(text);
    return Refused("Audio BitRate is not a valid value!",
                   "Use a number of kbit/s " + Range(MinAudioBitRate, MaxAudioBitRate) +
                       " (decimals after a full stop), or \"as source\".");
}

}  // namespace zarvex
