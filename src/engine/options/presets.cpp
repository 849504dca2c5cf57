/*
 * Finds a preset's text among the built-in presets or on disk, then feeds its key=value lines into
 * the task's options. FindPreset tries the built-in table by the given name, then by the kind's
 * current codec name joined with a hyphen, and only then reads the name as a regular file. "fpre"
 * skips the built-in lookups and goes straight to the file. ApplyPreset splits the text into lines
 * and sends codec keys through TTaskOptions::Apply and all other keys through the generic setter.
 * The first bad line raises FFmpegException.
 */
#include "engine/options/presets.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/options/builtin_presets.h"
#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

struct TFoundPreset {
    std::string Name;  // as found, for messages
    std::string Text;
};

// Matches names without regard to case, and the first matching entry wins.
std::optional<TFoundPreset> FindBuiltin(const std::string& name) {
    for (const TBuiltinPreset& preset : BuiltinPresets()) {
        if (EqualsIgnoringCase(preset.Name, name))
            return TFoundPreset{std::string(preset.Name), std::string(preset.Text)};
    }
    return std::nullopt;
}

const std::string& KindCodecName(const TOptionState& state, const std::string& kind) {
    if (kind == "vpre") return state.VideoCodecName;
    if (kind == "apre") return state.AudioCodecName;
    // Any kind other than "vpre" and "apre" reads the subtitle codec name; FindPreset never
    // reaches this for "fpre".
    return state.SubtitleCodecName;
}

TFoundPreset FindPreset(const TOptionState& state, const std::string& kind, const std::string& name) {
    if (kind != "fpre") {
        if (auto found = FindBuiltin(name)) return *found;
        const std::string& codec = KindCodecName(state, kind);
        if (!codec.empty()) {
            // For example, "apre" with AudioCodecName "aac" and name "low" tries "aac-low" after a
            // plain "low" was not found.
            if (auto found = FindBuiltin(codec + "-" + name)) return *found;
        }
    }
    // The error_code overload keeps filesystem errors from throwing, so any failure is reported as
    // not found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) {
        throw FFmpegException("Preset \"" + name + "\" not found");
    }
    // Read in binary so the line breaks reach SplitLines unchanged, which accepts CR, LF and CR LF
    // alike.
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return {name, text.str()};
}

// Lines of the text, with any line break form.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair ends one line, not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    // The last line is pushed even when empty, so "a\n" yields two lines; ApplyPreset skips empty
    // ones.
    lines.push_back(std::move(line));
    return lines;
}

bool IsCodecLine(std::string_view name) {
    return EqualsIgnoringCase(name, "acodec") || EqualsIgnoringCase(name, "vcodec") ||
           EqualsIgnoringCase(name, "scodec");
}

}  // namespace

void ApplyPreset(TTaskOptions& options, const std::string& kind, const std::string& name) {
    if (kind.empty() || name.empty()) return;
    const TFoundPreset preset = FindPreset(options.State(), kind, name);
    for (const std::string& rawLine : SplitLines(TrimBlanks(preset.Text))) {
        const std::string line(TrimBlanks(rawLine));
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        const std::string key(TrimBlanks(line.substr(0, equals)));
        // A line without '=' gets an empty value and so is rejected below, as is "=x" with its
        // empty key.
        const std::string value(equals == std::string::npos ? "" : TrimBlanks(line.substr(equals + 1)));
        if (key.empty() || value.empty()) {
            throw FFmpegException(preset.Name + ": Invalid syntax: \"" + line + "\"");
        }
        // The key is lower-cased for Apply because Apply compares names exactly, so "VCodec=..."
        // reaches the same handler as "vcodec".
        if (IsCodecLine(key)) {
            options.Apply(AsciiLowerCase(key), value);
            continue;
        }
        // SetGeneric may translate the line into several pairs, so the message shows both the line
        // and the pair that failed.
        TOptionPair failed;
        if (!options.SetGeneric(key, value, &failed)) {
            throw FFmpegException(preset.Name + ": Invalid option or argument: \"" + line +
                                  "\", parsed as \"" + failed.Name + "\" = \"" + failed.Value + "\"");
        }
    }
}

}  // namespace zarvex
