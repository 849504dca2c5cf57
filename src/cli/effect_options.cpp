/*
 * Turns the command line's effect and mark options into setters that check a value and store it in
 * a TPaintSettings, keyed by option name in EffectOptions, with the options that take no value in
 * EffectSwitches. Each setter returns an empty string when it stores the value and the reason
 * otherwise, and leaves the settings unchanged when it refuses. Once every option is read,
 * CheckEffectOptions refuses text or image options given without the mark they belong to.
 * ColourText writes a colour back in the #RRGGBB form that SetColour accepts.
 */
#include "cli/effect_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "editing/effect_ranges.h"
#include "editing/mark_colours.h"
#include "engine/services/ascii_text.h"
#include "profiles/setting_values.h"

namespace zarvex::cli {
namespace {

// Upper bound for --text-size in points; the lower bound is 1, and both bounds appear in the
// refusal text.
constexpr int kMaxTextPoints = 400;

// Pairs a --text-style word with the TMarkFont flag it turns on, so SetStyle can clear and set
// flags by looping over kStyles instead of naming each flag.
struct TStyleName {
    std::string_view Name;
    bool TMarkFont::*Flag;
};
constexpr TStyleName kStyles[] = {{"bold", &TMarkFont::Bold},
                                  {"italic", &TMarkFont::Italic},
                                  {"underline", &TMarkFont::Underline},
                                  {"strikeout", &TMarkFont::StrikeOut}};

// Which mark each mark option belongs to, for CheckEffectOptions.
constexpr std::string_view kTextOptions[] = {"--text-font",  "--text-size",     "--text-colour",
                                             "--text-style", "--text-position", "--process-text"};
// CheckEffectOptions refuses any of these when no --image-mark path is set; the mark options
// themselves are in neither list.
constexpr std::string_view kImageOptions[] = {"--image-position", "--image-alpha", "--image-style",
                                              "--process-image"};

// Splits at every separator and keeps empty pieces: "a,b" gives a and b, "a," gives a and an empty
// piece, and "" gives one empty piece, so callers can count pieces to catch missing values.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // On the last piece end is npos, so end - start is huge and substr just takes the rest of
        // the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Builds the usual refusal, such as "Colour is not a valid value! Use ...", naming the setting and
// how to write its value.
std::string Refused(std::string_view what, const std::string& use) {
    return std::string(what) + " is not a valid value! " + use;
}

std::string RangeText(int low, int high) {
    return "from " + std::to_string(low) + " to " + std::to_string(high);
}

// A whole number within the range into an int field.
TEffectSetter Whole(int TPaintSettings::*field, const TEffectRange& range) {
    // The bounds are inclusive: with a range of 0 to 512, 512 is stored, while 513 or "abc" is
    // refused with the range's Name and bounds in the message.
    return [field, &range](TPaintSettings& settings, const std::string& value) -> std::string {
        const std::optional<int> number = WholeValue(value);
        if (!number || *number < range.Min || *number > range.Max)
            return Refused(range.Name, "Use a whole number " + RangeText(range.Min, range.Max) + ".");
        settings.*field = *number;
        return {};
    };
}

// "X%,Y%", each 0 to 100 (the percent signs may be left out).
TEffectSetter Position(TMarkPlace TPaintSettings::*field) {
    return [field](TPaintSettings& settings, const std::string& value) -> std::string {
        const std::vector<std::string_view> parts = Split(value, ',');
        std::optional<int> percent[2];
        for (std::size_t i = 0; i < parts.size() && i < 2; ++i) {
            std::string_view part = parts[i];
            // Only one trailing percent sign is removed from each piece, so "50%,25%" and "50,25"
            // both give 50 and 25.
            if (!part.empty() && part.back() == '%') part.remove_suffix(1);
            percent[i] = WholeValue(part);
        }
        const auto inRange = [](const std::optional<int>& p) {
            return p && *p >= PositionRange.Min && *p <= PositionRange.Max;
        };
        // Exactly two pieces are needed: "50%" or "10,20,30" is refused even when the first two
        // pieces are valid.
        if (parts.size() != 2 || !inRange(percent[0]) || !inRange(percent[1]))
            return Refused("Position", "Use X%,Y% with each " +
                                           RangeText(PositionRange.Min, PositionRange.Max) +
                                           " percent of the frame.");
        (settings.*field).HorizPercent = *percent[0];
        (settings.*field).VertPercent = *percent[1];
        return {};
    };
}

std::string SetText(TPaintSettings& settings, const std::string& value) {
    // An empty text is refused with this short reason instead of the Refused form.
    if (value.empty()) return "an empty value";
    settings.Text = value;
    return {};
}

std::string SetFont(TPaintSettings& settings, const std::string& value) {
    // A name made only of blanks is refused, but a name that passes is stored as given, blanks
    // included.
    if (TrimBlanks(value).empty()) return "an empty value";
    settings.Font.Name = value;
    return {};
}

std::string SetSize(TPaintSettings& settings, const std::string& value) {
    const std::optional<int> points = WholeValue(value);
    if (!points || *points < 1 || *points > kMaxTextPoints)
        return Refused("Font size", "Use a whole number of points " + RangeText(1, kMaxTextPoints) + ".");
    settings.Font.Size = *points;
    return {};
}

std::string SetColour(TPaintSettings& settings, const std::string& value) {
    // Names match without regard to case: "Red" and "RED" find the same standard colour.
    const std::string name = AsciiLowerCase(value);
    for (const TNamedColour& colour : StandardColours()) {
        if (name == colour.Name) {
            settings.Font.Colour = colour.Colour;
            return {};
        }
    }
    // The leading # is optional, so "#FF8000" and "ff8000" both give 0xFF8000; exactly six hex
    // digits are needed and nothing may follow them.
    const std::string_view hex = std::string_view(value).substr(!value.empty() && value[0] == '#' ? 1 : 0);
    std::uint32_t colour = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), colour, 16);
    if (hex.size() != 6 || error != std::errc() || end != hex.data() + hex.size()) {
        std::string names;
        // The refusal lists every standard colour name, separated by commas.
        for (const TNamedColour& named : StandardColours())
            names += (names.empty() ? "" : ", ") + std::string(named.Name);
        return Refused("Colour", "Use #RRGGBB or one of " + names + ".");
    }
    settings.Font.Colour = colour;
    return {};
}

std::string SetStyle(TPaintSettings& settings, const std::string& value) {
    // Works on a copy with all four flags cleared, so a new value replaces earlier styles instead
    // of adding to them, and a refused value leaves settings.Font as it was.
    TMarkFont font = settings.Font;
    for (const TStyleName& style : kStyles)
        font.*style.Flag = false;
    const std::string lower = AsciiLowerCase(value);
    if (lower != "regular") {
        // Each comma-separated word must name a style: "bold,italic" sets two flags, a repeated
        // word does no harm, and an empty piece, such as one after a trailing comma, is refused.
        for (const std::string_view part : Split(lower, ',')) {
            const auto style = std::find_if(std::begin(kStyles), std::end(kStyles),
                                            [&](const TStyleName& s) { return s.Name == part; });
            if (style == std::end(kStyles))
                return Refused("Style",
                               "Use regular, or bold, italic, underline and strikeout joined by commas.");
            font.*style->Flag = true;
        }
    }
    settings.Font = font;
    return {};
}

std::string SetImage(TPaintSettings& settings, const std::string& value) {
    if (value.empty()) return "an empty value";
    settings.ImagePath = value;
    return {};
}

std::string SetImageStyle(TPaintSettings& settings, const std::string& value) {
    // Only the exact texts 1 and 2 are accepted; " 1" or "01" is refused.
    if (value != "1" && value != "2")
        return Refused("Style", "Use 1 (blend with the alpha) or 2 (multiply).");
    settings.ImageStyle = value == "1" ? 1 : 2;
    return {};
}

}  // namespace

// Built on the first call and shared after that; each entry maps a full option name to the setter
// that checks and stores its value. The four colour effects share Whole with their own ranges, and
// the two position options share Position with their own fields.
const std::map<std::string, TEffectSetter>& EffectOptions() {
    using S = TPaintSettings;
    static const std::map<std::string, TEffectSetter> options = {
        {"--brightness", Whole(&S::Brightness, BrightnessRange)},
        {"--contrast", Whole(&S::Contrast, ContrastRange)},
        {"--saturation", Whole(&S::Saturation, SaturationRange)},
        {"--exposure", Whole(&S::Exposure, ExposureRange)},
        {"--text-mark", SetText},
        {"--text-font", SetFont},
        {"--text-size", SetSize},
        {"--text-colour", SetColour},
        {"--text-style", SetStyle},
        {"--text-position", Position(&S::TextPlace)},
        {"--image-mark", SetImage},
        {"--image-position", Position(&S::ImagePlace)},
        {"--image-alpha", Whole(&S::ImageAlpha, ImageAlphaRange)},
        {"--image-style", SetImageStyle},
    };
    return options;
}

// Options that take no value; each one only turns its processing flag on.
const std::map<std::string, std::function<void(TPaintSettings&)>>& EffectSwitches() {
    static const std::map<std::string, std::function<void(TPaintSettings&)>> switches = {
        {"--process-text", [](TPaintSettings& s) { s.ProcessText = true; }},
        {"--process-image", [](TPaintSettings& s) { s.ProcessImage = true; }},
    };
    return switches;
}

// Returns the first option that breaks the rule, in the order given, or an empty string. It has to
// run after every option is read, because --text-mark may come after --text-size.
std::string CheckEffectOptions(const TPaintSettings& settings, const std::vector<std::string>& given) {
    for (const std::string& name : given) {
        const auto in = [&](const auto& names) {
            return std::find(std::begin(names), std::end(names), name) != std::end(names);
        };
        if (settings.Text.empty() && in(kTextOptions)) return name + " needs --text-mark";
        if (settings.ImagePath.empty() && in(kImageOptions)) return name + " needs --image-mark";
    }
    return {};
}

std::string ColourText(std::uint32_t colour) {
    char text[8];
    // Only the low 24 bits are written, so 0x12FF8000 gives "#FF8000"; the buffer holds the #, six
    // digits and the terminator.
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
    return text;
}

}  // namespace zarvex::cli
