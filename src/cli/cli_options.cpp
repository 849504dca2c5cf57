/*
 * Turns the argument list into TCliOptions. Lookup tables map each switch and each value option to
 * a setter that checks the value and stores it in the parsed result, or returns refusal text.
 * ParseCommandLine first scans for help, then takes the arguments left to right until the first
 * error, and ends with checks across options. ParseTimeText, used by --trim, reads plain seconds
 * or colon-separated times into microseconds and guards against overflow.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <functional>
#include <map>
#include <sstream>

#include "cli/effect_options.h"
#include "profiles/editor_checks.h"

namespace zarvex::cli {
namespace {

// The whole text must read as one base-10 integer that is not below zero. Empty text, trailing
// characters, overflow of int64 and negative values all give none.
std::optional<std::int64_t> Whole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// getline drops a trailing empty field, so one is added back: "a," gives {"a", ""}, "," gives {"",
// ""}, and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// An option's value: stores it, or returns why it is refused.
using TSetter = std::function<std::string(TParsedCommandLine&, const std::string&)>;

// A typed editor value, checked as the option editor checks it.
TSetter Checked(std::optional<std::string> TChoiceOverrides::*field,
                TEditorValue (*check)(std::string_view)) {
    // A refused value yields the check's message and reason joined as the refusal. A value that
    // comes with a message was corrected, and the message is kept as a warning.
    return [field, check](TParsedCommandLine& parsed, const std::string& value) -> std::string {
        TEditorValue checked = check(value);
        if (!checked.Value) return checked.Message + " " + checked.Reason;
        if (!checked.Message.empty()) parsed.Warnings.push_back(checked.Message);
        parsed.Options.Overrides.*field = std::move(checked.Value);
        return {};
    };
}

// A value picked from the profile's entries later.
TSetter Picked(std::optional<std::string> TChoiceOverrides::*field) {
    // Stored unchecked; ApplyOverrides matches it against the profile's entries when the jobs are
    // built.
    return [field](TParsedCommandLine& parsed, const std::string& value) -> std::string {
        parsed.Options.Overrides.*field = value;
        return {};
    };
}

std::string SetZoom(TParsedCommandLine& parsed, const std::string& value) {
    if (value != "full" && value != "lbox" && value != "pan") return "use full, lbox or pan";
    parsed.Options.Overrides.Zoom = value;
    return {};
}

std::string SetTrim(TParsedCommandLine& parsed, const std::string& value) {
    const std::vector<std::string> parts = Split(value, ',');
    // Empty text and three or more parts are both refused; "10" and "10,5" are accepted.
    if (parts.empty() || parts.size() > 2) return "use START[,LENGTH]";
    TTrim trim;
    const std::optional<std::int64_t> start = ParseTimeText(parts[0]);
    if (!start) return "'" + parts[0] + "' is not a time (seconds or H:MM:SS.mmm)";
    trim.Start = *start;
    if (parts.size() == 2) {
        const std::optional<std::int64_t> length = ParseTimeText(parts[1]);
        // A length of 0 would mean "to the end" in TTrim, so an explicit 0 is refused; a start of
        // 0 is allowed.
        if (!length || *length == 0) return "'" + parts[1] + "' is not a length above 0";
        trim.Length = *length;
    }
    parsed.Options.Trim = trim;
    return {};
}

std::string SetCrop(TParsedCommandLine& parsed, const std::string& value) {
    const std::vector<std::string> parts = Split(value, ',');
    std::vector<int> margins;
    for (const std::string& part : parts) {
        const std::optional<std::int64_t> margin = Whole(part);
        // Each part is checked before the count, so "1,x" reports 'x' rather than a wrong number
        // of margins.
        if (!margin || *margin > 100000) return "'" + part + "' is not a margin in pixels";
        margins.push_back(static_cast<int>(*margin));
    }
    if (margins.size() != 4) return "use TOP,LEFT,BOTTOM,RIGHT";
    parsed.Options.Crop = TCropMargins{margins[0], margins[1], margins[2], margins[3]};
    return {};
}

std::string SetJobs(TParsedCommandLine& parsed, const std::string& value) {
    const std::optional<std::int64_t> jobs = Whole(value);
    if (!jobs || *jobs < 1 || *jobs > 64) return "use a number from 1 to 64";
    parsed.Options.Jobs = static_cast<int>(*jobs);
    return {};
}

TSetter Text(std::optional<std::string> TCliOptions::*field) {
    return [field](TParsedCommandLine& parsed, const std::string& value) -> std::string {
        // An empty value, as in "--profile=", is refused.
        if (value.empty()) return "an empty value";
        parsed.Options.*field = value;
        return {};
    };
}

const std::map<std::string, TSetter>& ValueOptions() {
    using O = TChoiceOverrides;
    static const std::map<std::string, TSetter> options = {
        {"--profile", Text(&TCliOptions::Profile)},
        {"-o", Text(&TCliOptions::OutputFolder)},
        {"--output", Text(&TCliOptions::OutputFolder)},
        {"--settings", Text(&TCliOptions::SettingsFile)},
        {"--profile-file", Text(&TCliOptions::ProfileFile)},
        {"--size", Checked(&O::VideoSize, CheckFrameSize)},
        {"--video-bitrate", Checked(&O::VideoBitRate, CheckVideoBitRate)},
        {"--frame-rate", Picked(&O::FrameRate)},
        {"--video-encoder", Picked(&O::VideoEncoder)},
        {"--zoom", SetZoom},
        {"--audio-encoder", Picked(&O::AudioEncoder)},
        {"--audio-bitrate", Checked(&O::AudioBitRate, CheckAudioBitRate)},
        {"--sample-rate", Checked(&O::SampleRate, CheckSampleRate)},
        {"--channels", Picked(&O::Channel)},
        {"--volume", Picked(&O::Volume)},
        {"--trim", SetTrim},
        {"--crop", SetCrop},
        {"--jobs", SetJobs},
    };
    return options;
}

// The effect and mark options, with the other value options.
const std::map<std::string, TSetter>& AllValueOptions() {
    // Built once from ValueOptions plus the effect options. emplace keeps the ValueOptions entry
    // when a name is in both. Each effect setter is wrapped so it only sees the Effects part.
    static const std::map<std::string, TSetter> options = [] {
        std::map<std::string, TSetter> all = ValueOptions();
        for (const auto& [name, setter] : EffectOptions())
            all.emplace(name, [setter](TParsedCommandLine& parsed, const std::string& value) {
                return setter(parsed.Options.Effects, value);
            });
        return all;
    }();
    return options;
}

const std::map<std::string, std::function<void(TCliOptions&)>>& Switches() {
    // Switches take no value. The two action switches both overwrite Action, so the last one given
    // wins.
    static const std::map<std::string, std::function<void(TCliOptions&)>> switches = {
        {"--save", [](TCliOptions& o) { o.Save = true; }},
        {"--json", [](TCliOptions& o) { o.Json = true; }},
        {"--keep-source-size", [](TCliOptions& o) { o.KeepSourceSize = true; }},
        {"--print-job", [](TCliOptions& o) { o.Action = TCliOptions::PrintJob; }},
        {"--list-profiles", [](TCliOptions& o) { o.Action = TCliOptions::ListProfiles; }},
    };
    return switches;
}

}  // namespace

std::optional<std::int64_t> ParseTimeText(const std::string& text) {
    // The most seconds whose microseconds fit, and a unit added to seconds counted in the next
    // larger unit, none when that would pass it.
    constexpr std::int64_t kMaxSeconds = INT64_MAX / 1000000 - 1;
    const auto carried = [](std::int64_t seconds, std::int64_t unit) -> std::optional<std::int64_t> {
        // Example: carried(1, 30) gives 90. The unit is refused alone when it passes kMaxSeconds,
        // and the product is refused when it would.
        if (unit > kMaxSeconds || seconds > (kMaxSeconds - unit) / 60) return std::nullopt;
        return seconds * 60 + unit;
    };
    const std::vector<std::string> parts = Split(text, ':');
    // At most three parts (H:MM:SS); "1:2:3:4" gives none.
    if (parts.empty() || parts.size() > 3) return std::nullopt;
    std::optional<std::int64_t> seconds = 0;
    // Every part but the last is carried in. The first part is unbounded, later ones must be below
    // 60. For "0:01:02.250", seconds go 0, then 0*60+1 = 1.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::optional<std::int64_t> unit = Whole(parts[i]);
        if (!unit || (i > 0 && *unit >= 60)) return std::nullopt;
        if (!(seconds = carried(*seconds, *unit))) return std::nullopt;
    }
    // The last part: seconds with up to six decimals, below 60 when minutes come before it.
    const std::string& last = parts.back();
    const std::size_t point = last.find('.');
    // With no point, substr(0, npos) takes the whole last part.
    const std::optional<std::int64_t> whole = Whole(last.substr(0, point));
    if (!whole || (parts.size() > 1 && *whole >= 60)) return std::nullopt;
    std::int64_t micro = 0;
    if (point != std::string::npos) {
        const std::string fraction = last.substr(point + 1);
        // "12." and ".1234567" give none, and Whole refuses a sign in the fraction.
        if (fraction.empty() || fraction.size() > 6 || !Whole(fraction)) return std::nullopt;
        // Padding on the right makes ".25" mean 250000 microseconds, not 25.
        micro = *Whole(fraction + std::string(6 - fraction.size(), '0'));
    }
    if (!(seconds = carried(*seconds, *whole))) return std::nullopt;
    // For "0:01:02.250" the last step is 1*60+2 = 62 seconds, giving 62250000. For a single part,
    // carried(0, whole) is just whole.
    return *seconds * 1000000 + micro;
}

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TParsedCommandLine parsed;
    // Help wins over whatever else is wrong on the line.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "-h" || arg == "--help") {
            parsed.Options.Action = TCliOptions::Help;
            return parsed;
        }
    }
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size() && parsed.Error.empty(); ++i) {
        const std::string& arg = args[i];
        // Empty text, a lone "-", anything not starting with '-', and everything after "--" are
        // taken as files.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            parsed.Options.Files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (const auto sw = Switches().find(arg); sw != Switches().end()) {
            sw->second(parsed.Options);
            parsed.Given.push_back(arg);
            continue;
        }
        if (const auto sw = EffectSwitches().find(arg); sw != EffectSwitches().end()) {
            sw->second(parsed.Options.Effects);
            parsed.Given.push_back(arg);
            continue;
        }
        // "--name value" or "--name=value".
        const std::size_t equals = arg.find('=');
        // Without '=', npos makes the name the whole argument.
        const std::string name = arg.substr(0, equals);
        const auto option = AllValueOptions().find(name);
        if (option == AllValueOptions().end()) {
            parsed.Error = "unknown option '" + name + "'";
            break;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The space form takes the next argument even when it starts with '-': "--profile
            // --json" sets the profile to "--json".
            value = args[++i];
        } else {
            parsed.Error = "option '" + name + "' needs a value";
            break;
        }
        // Given lists every value option in the order used, for CheckEffectOptions below.
        parsed.Given.push_back(name);
        if (const std::string refused = option->second(parsed, value); !refused.empty())
            parsed.Error = name + " " + value + ": " + refused;
    }
    // The checks across options run only when every argument was accepted, and only the first
    // error found is kept.
    if (parsed.Error.empty()) parsed.Error = CheckEffectOptions(parsed.Options.Effects, parsed.Given);
    // Only --list-profiles may run without input files.
    if (parsed.Error.empty() && parsed.Options.Action != TCliOptions::ListProfiles &&
        parsed.Options.Files.empty())
        parsed.Error = "no input files";
    if (parsed.Error.empty() && parsed.Options.Save && parsed.Options.Action == TCliOptions::PrintJob)
        parsed.Error = "--print-job changes nothing: leave out --save";
    return parsed;
}

}  // namespace zarvex::cli
