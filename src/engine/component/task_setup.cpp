#include "engine/component/task_setup.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include "engine/services/text_functions.h"

namespace zarvex {

namespace {

// Lines that name streams or output-side choices, which an input ignores.
constexpr std::string_view kNotForInputs[] = {"newvideo", "newaudio", "newsubtitle", "apre",
                                              "vpre",     "spre",     "vfilters",    "vf"};
// Lines SetOutputFile applies elsewhere: the extra streams and the choices they use up.
constexpr std::string_view kNotForOutputs[] = {"newvideo", "newaudio", "newsubtitle", "apre",
                                               "vpre",     "spre",     "vfilters",    "vf",
                                               "acodec",   "vcodec",   "scodec",      "s"};

template <std::size_t N>
bool Among(const std::string& name, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

class TApplier {
public:
    explicit TApplier(TTaskOptions& options) : options_(options) {}
    void Text(const char* name, const std::string& value) const { options_.Apply(name, value); }
    void NonEmpty(const char* name, const std::string& value) const {
        if (!value.empty()) Text(name, value);
    }
    void Number(const char* name, int value) const { Text(name, std::to_string(value)); }
    void Positive(const char* name, int value) const {
        if (value > 0) Number(name, value);
    }
    void Switch(const char* name, bool on) const {
        if (on) Text(name, "1");
    }

private:
    TTaskOptions& options_;
};

const char* TargetName(int target) {
    switch (target) {
        case 1:
            return "vcd";
        case 2:
            return "svcd";
        case 3:
            return "dvd";
        default:
            return nullptr;
    }
}

const char* NormName(int norm) {
    switch (norm) {
        case 1:
            return "pal";
        case 2:
            return "ntsc";
        default:
            return "auto";
    }
}

void ApplyMetadata(const TApplier& apply, TOptionState& state, const TStreamInfo& info) {
    if (info.TimeStamp == 0) {
        state.OutputTimestamp = std::time(nullptr);
    } else if (info.TimeStamp > 0) {
        state.OutputTimestamp = DateTimeToUnix(info.TimeStamp);
    }
    if (info.Year > 0) apply.Text("metadata", "year=" + std::to_string(info.Year));
    if (info.Track > 0) apply.Text("metadata", "track=" + std::to_string(info.Track));
    const std::pair<const char*, const std::string*> tags[] = {
        {"title", &info.Title},     {"author", &info.Author}, {"copyright", &info.Copyright},
        {"comment", &info.Comment}, {"album", &info.Album},   {"genre", &info.Genre}};
    for (const auto& [key, value] : tags)
        if (!value->empty()) apply.Text("metadata", std::string(key) + "=" + *value);
}

// The record's fields in their order, each under its rule; the codec, preset, frame size and filter
// fields go through the defaults instead.
void ApplyOutputFields(TCustomFFmpeg& task, const TOutputOptions& r) {
    const TApplier apply(task.Options());
    TOptionState& state = task.Options().State();
    apply.NonEmpty("f", r.FileFormat);
    apply.Positive("packetsize", r.PacketSize);
    apply.Positive("muxrate", r.MuxRate);
    // Stored as numbers: decimal text would follow the locale.
    if (r.MuxDelay > 0) state.MuxMaxDelay = r.MuxDelay;
    if (r.MuxPreload > 0) state.MuxPreload = r.MuxPreload;
    apply.Switch("an", r.DisableAudio);
    if (r.AudioVolume >= 0) apply.Number("vol", r.AudioVolume);
    apply.Positive("ac", r.AudioChannels);
    apply.Positive("ar", r.AudioSampleRate);
    apply.Positive("ab", r.AudioBitrate);
    apply.Positive("abt", r.AudioBitrateTolerance);
    apply.Text("alang", r.AudioLanguage);
    apply.Number("async", r.AudioSync);
    apply.NonEmpty("atag", r.AudioTag);
    apply.Switch("vn", r.DisableVideo);
    apply.NonEmpty("r", r.FrameRate);
    apply.NonEmpty("aspect", r.AspectRatio);
    apply.Positive("croptop", r.CropTop);
    apply.Positive("cropbottom", r.CropBottom);
    apply.Positive("cropleft", r.CropLeft);
    apply.Positive("cropright", r.CropRight);
    apply.Positive("g", r.GopSize);
    apply.Positive("vb", r.VideoBitrate);
    apply.Positive("maxrate", r.VideoMaxRate);
    apply.Positive("minrate", r.VideoMinRate);
    apply.Positive("bt", r.VideoBitrateTolerance);
    apply.Positive("bufsize", r.VideoBufSize);
    apply.Number("vsync", r.VideoSync);
    apply.NonEmpty("vtag", r.VideoTag);
    apply.Text("vlang", r.VideoLanguage);
    apply.Switch("sn", r.DisableSubtitle);
    apply.Text("slang", r.SubtitleLanguage);
    apply.Text("isync", r.InputSync ? "1" : "0");
    apply.Switch("copyts", r.CopyTimestamps);
    if (r.StartTime != NoTimeValue) state.StartTime = r.StartTime;
    if (r.RecordingTime != NoTimeValue) {
        state.RecordingTime = r.RecordingTime;
        task.SetExpectedDuration(r.RecordingTime);
    }
    ApplyMetadata(apply, state, r.Metadata);
}

}  // namespace

void ApplyInputOptions(TCustomFFmpeg& task, const TInputOptions& record) {
    const TApplier apply(task.Options());
    for (const auto& [name, value] : ParseExtOptions(record.ExtOptions))
        if (!Among(name, kNotForInputs)) task.Options().Apply(name, value);
    apply.NonEmpty("f", record.FileFormat);
    if (record.StartTime != NoTimeValue) task.Options().State().StartTime = record.StartTime;
    if (record.ProgramID >= 0) apply.Number("programid", record.ProgramID);
}

TOutputDefaults ApplyOutputOptions(TCustomFFmpeg& task, const TOutputOptions& record) {
    TTaskOptions& options = task.Options();
    const TApplier apply(options);
    const std::vector<TOptionLine> lines = ParseExtOptions(record.ExtOptions);
    TOutputDefaults defaults(record, lines);

    if (const char* target = TargetName(record.Target))
        options.ApplyTarget(target, NormName(record.TargetNorm),
                            record.TargetDefaultNorm == 1 ? "pal" : "ntsc");
    for (const char* name : {"acodec", "vcodec", "scodec", "apre", "vpre", "spre"})
        apply.NonEmpty(name, defaults.Default(name));
    for (const auto& [name, value] : lines)
        if (!Among(name, kNotForOutputs)) options.Apply(name, value);
    ApplyOutputFields(task, record);
    apply.NonEmpty("s", defaults.Default("s"));
    apply.NonEmpty("vf", defaults.Default("vf"));
    return defaults;
}

void AddExtraStreams(TCustomFFmpeg& task, const TOutputOptions& record, TOutputDefaults& defaults) {
    // Each kind of extra stream and the choices applied before it.
    static const std::vector<std::pair<std::string, std::vector<const char*>>> kStreams = {
        {"newaudio", {"acodec", "apre"}},
        {"newvideo", {"vcodec", "vpre", "s", "vf"}},
        {"newsubtitle", {"scodec", "spre"}},
    };
    const TApplier apply(task.Options());
    for (const auto& [name, value] : ParseExtOptions(record.ExtOptions)) {
        const auto kind = std::find_if(kStreams.begin(), kStreams.end(),
                                       [&name = name](const auto& entry) { return entry.first == name; });
        if (kind == kStreams.end()) continue;
        for (const char* choice : kind->second)
            apply.NonEmpty(choice, defaults.Take(choice));
        apply.Text(name.c_str(), value);
    }
}

}  // namespace zarvex
