// Handlers of the general and timing options.
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/options/option_handlers.h"
#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

// Up to count integers, each read as strtol reads it with base 0 ("0x" hex, leading 0 octal),
// each followed by exactly one separator character of any kind.
struct TIntegerReader {
    // Cursor into the value text; Read and Skip move it forward in place.
    const char* Next;

    int Read() {
        char* end = nullptr;
        // When no digits follow, strtol sets end to Next, so the cursor stays put and the field
        // reads as 0.
        const long number = std::strtol(Next, &end, 0);
        Next = end;
        return static_cast<int>(number);
    }
    // Steps over one separator; false at the end of the text.
    bool Skip() {
        // Stops at the terminating NUL, so callers can tell whether another field follows.
        if (!*Next) return false;
        ++Next;
        return true;
    }
};

// The folder of the running program, with a trailing "/".
std::string ProgramFolder() {
    std::error_code error;
    // /proc/self/exe is the Linux link to the running executable; if it cannot be read, the
    // current folder is used instead.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return program.parent_path().string() + "/";
}

}  // namespace

// The logger is a single process-wide instance, so this changes the logging of every task, not
// only the one whose options are being read.
void SetLogLevel(TTaskOptions&, const std::string&, const std::string& value) {
    TFFLogger::Instance().SetLevelFromText(value);
}

void SetFormat(TTaskOptions& options, const std::string&, const std::string& value) {
    TOptionState& state = options.State();
    // pgmyuv is turned into image2 plus a compatibility flag, and a notice is logged at info
    // level.
    if (value == "pgmyuv") {
        state.PgmYuvCompat = true;
        state.FormatName = "image2";
        TFFLogger::Instance().Log(&options, llInfo, "pgmyuv format is deprecated, use image2");
        return;
    }
    state.FormatName = value;
}

void AddStreamMap(TTaskOptions& options, const std::string&, const std::string& value) {
    TOptionState& state = options.State();
    // The limit is checked before any parsing, so it holds even for malformed values.
    if (state.StreamMaps.size() >= kMaxStreamMaps) {
        throw FFmpegException("Too many stream maps: at most " + std::to_string(kMaxStreamMaps));
    }
    TIntegerReader reader{value.c_str()};
    TStreamMap map;
    // Example: "0:1" gives file 0, stream 1, and with no third field it syncs on itself; "0:1,2:3"
    // syncs on file 2, stream 3. Any single character separates the fields, and base 0 lets "0x10"
    // read as 16.
    map.FileIndex = reader.Read();
    reader.Skip();
    map.StreamIndex = reader.Read();
    // Skip is false only when the text ends right after the stream index, and that is the case
    // that selects syncing on the mapped stream itself.
    if (reader.Skip()) {
        map.SyncFileIndex = reader.Read();
        reader.Skip();
        map.SyncStreamIndex = reader.Read();
    } else {
        map.SyncFileIndex = map.FileIndex;
        map.SyncStreamIndex = map.StreamIndex;
    }
    state.StreamMaps.push_back(map);
}

void AddMetaDataMap(TTaskOptions& options, const std::string&, const std::string& value) {
    TOptionState& state = options.State();
    if (state.MetaDataMaps.size() >= kMaxMetaDataMaps) {
        throw FFmpegException("Too many metadata maps: at most " + std::to_string(kMaxMetaDataMaps));
    }
    TIntegerReader reader{value.c_str()};
    TMetaDataMap map;
    // Output file first: "1:0" gives OutFileIndex 1 and InFileIndex 0.
    map.OutFileIndex = reader.Read();
    reader.Skip();
    map.InFileIndex = reader.Read();
    state.MetaDataMaps.push_back(map);
}

void SetRecordingTime(TTaskOptions& options, const std::string& name, const std::string& value) {
    options.State().RecordingTime = ParseTimeValue("duration", name, value);
    options.Host().SetExpectedDuration(options.State().RecordingTime);
}

// "stream:scale" for the next input; one separator character of any kind.
void SetTsScale(TTaskOptions& options, const std::string&, const std::string& value) {
    char* end = nullptr;
    // Example: "1:0.5" gives stream 1 and scale 0.5. The range is checked only after both parts
    // are parsed, so a negative or too large stream index throws and the scale is discarded.
    const long stream = std::strtol(value.c_str(), &end, 10);
    std::string_view rest(end);
    // Drops exactly one separator character, whatever it is.
    if (!rest.empty()) rest.remove_prefix(1);
    std::size_t used = 0;
    const double scale = LeadingFloat(rest, used);
    if (stream < 0 || stream >= kMaxStreams) {
        throw FFmpegException("stream index over MAX_STREAMS(" + std::to_string(kMaxStreams) + ")");
    }
    options.State().InputTsScale[static_cast<std::size_t>(stream)] = scale;
}

void SetTimestamp(TTaskOptions& options, const std::string& name, const std::string& value) {
    options.State().OutputTimestamp = ParseTimeValue("date", name, value) / 1000000;
}

void AddMetadata(TTaskOptions& options, const std::string&, const std::string& value) {
    const std::size_t equals = value.find('=');
    // Only the first '=' splits the text, so "title=a=b" stores key "title" with value "a=b"; an
    // empty key or value is accepted.
    if (equals == std::string::npos) throw FFmpegException("Missing =");
    options.State().Metadata.push_back({value.substr(0, equals), value.substr(equals + 1)});
}

// "[pal-|ntsc-|film-]type"; without a prefix the norm is detected, NTSC when nothing tells.
void SetTarget(TTaskOptions& options, const std::string&, const std::string& value) {
    std::string target(TrimBlanks(value));
    std::string norm;
    // Example: "pal-dvd" gives norm "pal" and target "dvd". Plain "dvd" leaves norm empty, and
    // ApplyTarget then receives "ntsc" as the fallback.
    for (const char* prefix : {"pal-", "ntsc-", "film-"}) {
        const std::string_view text(prefix);
        if (target.compare(0, text.size(), text) != 0) continue;
        norm = text.substr(0, text.size() - 1);
        target.erase(0, text.size());
        break;
    }
    options.ApplyTarget(target, norm, "ntsc");
}

// "<program folder>vstats_hhnnss.log" with the local time.
void SetVStats(TTaskOptions& options, const std::string&, const std::string&) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // HHMMSS is six characters plus the terminator, well within 16.
    char time[16];
    std::strftime(time, sizeof time, "%H%M%S", &local);
    // The option's value is ignored; the file name depends only on the time of the call.
    options.State().VStatsFileName = ProgramFolder() + "vstats_" + time + ".log";
}

void AddVideoHook(TTaskOptions& options, const std::string&, const std::string& value) {
    // Hooks accumulate in the order given; the flag records that at least one was added.
    options.Hooks().Add(value);
    options.State().VideoHooksOn = true;
}

// Unlike most handlers here, this one passes the option name on as well as the value.
void ApplyPresetOption(TTaskOptions& options, const std::string& name, const std::string& value) {
    options.ApplyPreset(name, value);
}

}  // namespace zarvex
