/*
 * Turns a task's input and output option records into engine options. ApplyInputOptions applies
 * the input's ExtOptions lines and then its field table. ApplyOutputOptions applies, in order, the
 * target, the codec and preset defaults, the remaining ExtOptions lines, the field table, the
 * expected duration, the metadata, and finally the frame size and filters. It returns the
 * TOutputDefaults it built, and AddExtraStreams must be given that object afterwards. For each
 * newaudio, newvideo or newsubtitle line, AddExtraStreams applies the stream's choices and then
 * the stream line itself.
 */
#include "engine/component/task_setup.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/component/option_fields.h"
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

private:
    TTaskOptions& options_;
};

const char* TargetName(TTarget target) {
    switch (target) {
        case TTarget::Vcd:
            return "vcd";
        case TTarget::Svcd:
            return "svcd";
        case TTarget::Dvd:
            return "dvd";
        default:
            return nullptr;
    }
}

const char* NormName(TTargetNorm norm) {
    switch (norm) {
        case TTargetNorm::Pal:
            return "pal";
        case TTargetNorm::Ntsc:
            return "ntsc";
        default:
            return "auto";
    }
}

[[noreturn]] void RuleDoesNotFit(std::string_view field) {
    throw std::logic_error("option field " + std::string(field) + ": rule does not fit its type");
}

// One field under its rule.
template <class Record, class T>
void ApplyField(TTaskOptions& options, const TRecordField<Record>& field, const T& value) {
    // The rule must fit the member's type. A mismatch, such as Switch on an int or Direct without
    // a matching state member, throws logic_error; a fitting rule whose condition fails applies
    // nothing.
    const std::string option(field.Option);
    if constexpr (std::is_same_v<T, std::string>) {
        if (field.Rule == TApplyRule::Always || (field.Rule == TApplyRule::NonEmpty && !value.empty()))
            options.Apply(option, value);
        else if (field.Rule != TApplyRule::NonEmpty)
            RuleDoesNotFit(field.Name);
    } else if constexpr (std::is_same_v<T, int>) {
        // For example, AudioVolume -1 under NonNegative applies nothing, while 0 applies "vol"
        // with "0". PacketSize 0 under Positive applies nothing.
        const bool applies = field.Rule == TApplyRule::Always ||
                             (field.Rule == TApplyRule::Positive && value > 0) ||
                             (field.Rule == TApplyRule::NonNegative && value >= 0);
        if (applies)
            options.Apply(option, std::to_string(value));
        else if (field.Rule != TApplyRule::Positive && field.Rule != TApplyRule::NonNegative)
            RuleDoesNotFit(field.Name);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (field.Rule == TApplyRule::OnOff)
            options.Apply(option, value ? "1" : "0");
        else if (field.Rule != TApplyRule::Switch)
            RuleDoesNotFit(field.Name);
        else if (value)
            options.Apply(option, "1");
    } else if constexpr (std::is_same_v<T, float>) {
        // Float fields are seconds, written into a double state member only when above 0, so the
        // -1 default leaves the state unchanged.
        const auto* seconds = std::get_if<double TOptionState::*>(&field.State);
        if (field.Rule != TApplyRule::Direct || !seconds) RuleDoesNotFit(field.Name);
        if (value > 0) options.State().** seconds = value;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        // Time fields go into their int64 state member unless they hold NoTimeValue.
        const auto* time = std::get_if<std::int64_t TOptionState::*>(&field.State);
        if (field.Rule != TApplyRule::Direct || !time) RuleDoesNotFit(field.Name);
        if (value != NoTimeValue) options.State().** time = value;
    } else {
        // No rule applies TTarget, TTargetNorm, TStreamInfo or double members in the loop, so such
        // fields must stay Elsewhere.
        RuleDoesNotFit(field.Name);
    }
}

// Every field of the record whose rule the field loop applies, in record order.
template <class Record>
void ApplyFields(TTaskOptions& options, std::span<const TRecordField<Record>> fields, const Record& record) {
    for (const TRecordField<Record>& field : fields) {
        if (field.Rule == TApplyRule::Elsewhere) continue;
        std::visit([&](auto member) { ApplyField(options, field, record.*member); }, field.Member);
    }
}

// The creation time, then each tag that is set as a "metadata" line.
void ApplyMetadata(TTaskOptions& options, const TStreamInfo& info) {
    TOptionState& state = options.State();
    // A TimeStamp of 0 stamps the current time, and a positive value is converted by
    // DateTimeToUnix. A negative value leaves the state alone.
    if (info.TimeStamp == 0) {
        state.OutputTimestamp = std::time(nullptr);
    } else if (info.TimeStamp > 0) {
        state.OutputTimestamp = DateTimeToUnix(info.TimeStamp);
    }
    for (const TRecordField<TStreamInfo>& field : StreamInfoFields()) {
        std::string value;
        // Numbers count only when above 0, so Track 7 gives the line "track=7". TimeStamp is a
        // double, matches neither branch and is skipped.
        if (const auto* number = std::get_if<int TStreamInfo::*>(&field.Member)) {
            if (info.**number > 0) value = std::to_string(info.**number);
        } else if (const auto* text = std::get_if<std::string TStreamInfo::*>(&field.Member)) {
            value = info.**text;
        }
        if (!value.empty()) options.Apply("metadata", std::string(field.Option) + "=" + value);
    }
}

}  // namespace

void ApplyInputOptions(TCustomFFmpeg& task, const TInputOptions& record) {
    // ExtOptions lines go in before the fields, and the output-side names listed in kNotForInputs
    // are left out.
    for (const auto& [name, value] : ParseExtOptions(record.ExtOptions))
        if (!Among(name, kNotForInputs)) task.Options().Apply(name, value);
    ApplyFields(task.Options(), InputOptionFields(), record);
}

TOutputDefaults ApplyOutputOptions(TCustomFFmpeg& task, const TOutputOptions& record) {
    TTaskOptions& options = task.Options();
    const TApplier apply(options);
    const std::vector<TOptionLine> lines = ParseExtOptions(record.ExtOptions);
    TOutputDefaults defaults(record, lines);

    // Any TargetDefaultNorm other than Pal, including Auto, passes "ntsc".
    if (const char* target = TargetName(record.Target))
        options.ApplyTarget(target, NormName(record.TargetNorm),
                            record.TargetDefaultNorm == TTargetNorm::Pal ? "pal" : "ntsc");
    // Codecs and presets come from the defaults, so a record field left empty takes the first
    // matching ExtOptions line.
    for (const char* name : {"acodec", "vcodec", "scodec", "apre", "vpre", "spre"})
        apply.NonEmpty(name, defaults.Default(name));
    // Extra-stream lines and the choices they use up are skipped here; AddExtraStreams and the
    // defaults handle them.
    for (const auto& [name, value] : lines)
        if (!Among(name, kNotForOutputs)) options.Apply(name, value);
    ApplyFields(options, OutputOptionFields(), record);
    if (record.RecordingTime != NoTimeValue) task.SetExpectedDuration(record.RecordingTime);
    ApplyMetadata(options, record.Metadata);
    apply.NonEmpty("s", defaults.Default("s"));
    apply.NonEmpty("vf", defaults.Default("vf"));
    // The returned defaults still hold the queued lines that AddExtraStreams will take.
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
    // The lines are parsed again in the same order, so choice lines match stream lines by
    // position. With lines acodec=aac, newaudio, acodec=mp3, newaudio and an empty AudioCodec, the
    // first newaudio takes aac and the second takes mp3; a stream with no line left gets the
    // default.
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
