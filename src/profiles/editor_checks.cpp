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

bool IsWhole(std::string_view text) {
    return WholeValue(WithoutLeadingBlanks(text)).has_value();
}

TEditorValue Accepted(std::string_view text) {
    return {std::string(text), {}};
}

TEditorValue Refused(const char* message) {
    return {std::nullopt, message};
}

int EvenOrTwo(int value) {
    const int even = value - value % 2;
    return even == 0 ? 2 : even;
}

}  // namespace

TEditorValue CheckFrameSize(std::string_view text) {
    if (AsciiLowerCase(text).find(AsSource) != std::string::npos) return Accepted(text);
    const std::size_t x = text.rfind('x');
    if (x == std::string_view::npos) return Refused("Frame Size is not a valid value!");
    const std::optional<int> width = WholeValue(WithoutLeadingBlanks(text.substr(0, x)));
    const std::optional<int> height = WholeValue(WithoutLeadingBlanks(text.substr(x + 1)));
    if (!width || !height) return Refused("Frame Size is not a valid value!");
    if (*width % 2 == 0 && *height % 2 == 0 && *width != 0 && *height != 0) return Accepted(text);
    const std::string corrected =
        std::to_string(EvenOrTwo(*width)) + "x" + std::to_string(EvenOrTwo(*height));
    return {corrected, "Frame Size must be a multiple of 2.\nThe correct value:" + corrected};
}

TEditorValue CheckVideoBitRate(std::string_view text) {
    if (text == AsSource || IsWhole(text)) return Accepted(text);
    return Refused("Video BitRate is not a valid value!");
}

TEditorValue CheckSampleRate(std::string_view text) {
    if (text == AsSource || IsWhole(text)) return Accepted(text);
    return Refused("Audio SampleRate is not a valid value!");
}

TEditorValue CheckAudioBitRate(std::string_view text) {
    if (text == AsSource || NumericValue(WithoutLeadingBlanks(text))) return Accepted(text);
    return Refused("Audio BitRate is not a valid value!");
}

}  // namespace zarvex
