/*
 * Maps option names to the way their values are applied to a task. kOptionTable gives each known
 * name a kind. Some kinds are only logged, one is refused with an exception, most store a parsed
 * value into a TOptionState field named by a member pointer, and Custom passes the value to a
 * handler. ApplyTableOption finds the first entry with the name and acts on its kind. It returns
 * false for names not in the table, so the caller can try other setters. Storing dispatches on the
 * field's type through std::visit with TStore, and the kind chooses the parser.
 */
#include "engine/options/option_table.h"

#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/options/option_handlers.h"
#include "engine/options/task_options.h"
#include "engine/options/value_parsers.h"
#include "engine/services/ff_logger.h"
#include "engine/services/ffmpeg_exception.h"

namespace zarvex {

namespace {

// The kind and the field's type together pick the conversion. For example, "fs" is Integer on an
// int64 field, so it is read with ParseInteger64, while "vframes" on an int field uses
// ParseInteger.
enum class TKind {
    Ignored,          // accepted, only logged
    Warned,           // accepted, Message logged at warning level
    Refused,          // raises Message, or "TODO: option - " + name
    Flag,             // on for any value but "0"
    On,               // on whatever the value
    Integer,          // decimal integer
    PositiveInteger,  // decimal integer; values not above 0 are ignored
    Float,            // decimal number
    Text,             // the value as given
    Duration,         // the libraries' duration syntax, microseconds
    Custom,           // Handler
};

using TField =
    std::variant<std::monostate, bool TOptionState::*, int TOptionState::*, std::int64_t TOptionState::*,
                 double TOptionState::*, std::string TOptionState::*>;

// Field stays monostate for kinds that store nothing. Handler is only set for Custom, and Message
// is only read for Warned and Refused.
struct TEntry {
    std::string_view Name;
    TKind Kind;
    TField Field{};
    TOptionHandler Handler = nullptr;
    std::string_view Message{};
};

// These helpers leave Field as monostate and Handler as null, so only the kind and, where given,
// the message matter.
constexpr TEntry Ignored(std::string_view name) {
    return {name, TKind::Ignored};
}
constexpr TEntry Warned(std::string_view name, std::string_view message) {
    return {name, TKind::Warned, {}, nullptr, message};
}
constexpr TEntry Refused(std::string_view name, std::string_view message = {}) {
    return {name, TKind::Refused, {}, nullptr, message};
}
constexpr TEntry Custom(std::string_view name, TOptionHandler handler) {
    return {name, TKind::Custom, {}, handler};
}
// T is deduced from the member pointer and selects the variant alternative, so only bool, int,
// int64, double and string fields can be stored.
template <typename T>
constexpr TEntry Stored(std::string_view name, TKind kind, T TOptionState::*field) {
    return {name, kind, field};
}
// Flag and On both target bool fields; they differ only in how TStore reads the value.
constexpr TEntry Flag(std::string_view name, bool TOptionState::*field) {
    return Stored(name, TKind::Flag, field);
}
constexpr TEntry On(std::string_view name, bool TOptionState::*field) {
    return Stored(name, TKind::On, field);
}
template <typename T>
constexpr TEntry Integer(std::string_view name, T TOptionState::*field) {
    return Stored(name, TKind::Integer, field);
}
// Restricted to int fields, because TStore applies the positive check only in its int overload.
constexpr TEntry PositiveInteger(std::string_view name, int TOptionState::*field) {
    return Stored(name, TKind::PositiveInteger, field);
}
constexpr TEntry Float(std::string_view name, double TOptionState::*field) {
    return Stored(name, TKind::Float, field);
}
constexpr TEntry Text(std::string_view name, std::string TOptionState::*field) {
    return Stored(name, TKind::Text, field);
}
constexpr TEntry Duration(std::string_view name, std::int64_t TOptionState::*field) {
    return Stored(name, TKind::Duration, field);
}

using S = TOptionState;

// Every named option, in the order the names are tested. Names not listed go to the generic
// option setter (TTaskOptions::SetGeneric), which forwards them to the libraries.
const TEntry kOptionTable[] = {
    Ignored("L"),
    Ignored("h"),
    Ignored("version"),
    Ignored("formats"),
    Ignored("codecs"),
    Ignored("bsfs"),
    Ignored("protocols"),
    Ignored("filters"),
    Custom("loglevel", SetLogLevel),  // process-wide
    Custom("f", SetFormat),           // next input or output; "pgmyuv" becomes "image2"
    Ignored("i"),
    Ignored("y"),
    Custom("map", AddStreamMap),
    Custom("map_meta_data", AddMetaDataMap),
    Custom("t", SetRecordingTime),
    Integer("fs", &S::FileSizeLimit),
    Duration("ss", &S::StartTime),
    Duration("itsoffset", &S::InputTsOffset),
    Custom("itsscale", SetTsScale),
    Custom("timestamp", SetTimestamp),
    Custom("metadata", AddMetadata),
    Integer("dframes", &S::MaxDataFrames),
    Ignored("benchmark"),
    Warned("timelimit", "Warning: -timelimit not implemented on Windows"),
    Flag("dump", &S::PacketDump),
    Flag("hex", &S::HexDump),
    Flag("re", &S::RateEmulation),
    Flag("loop_input", &S::LoopInput),
    Integer("loop_output", &S::LoopOutput),
    Integer("v", &S::Verbosity),
    Custom("target", SetTarget),
    Refused("threads"),
    Integer("vsync", &S::VideoSync),
    Integer("async", &S::AudioSync),
    Float("adrift_threshold", &S::AudioDriftThreshold),
    Integer("vglobal", &S::VideoGlobalHeader),
    On("copyts", &S::CopyTimestamps),
    Flag("shortest", &S::Shortest),
    Float("dts_delta_threshold", &S::DtsDeltaThreshold),
    Integer("programid", &S::ProgramId),
    On("xerror", &S::ExitOnError),
    Integer("copyinkf", &S::CopyInitialNonKeyFrames),
    // Video
    Custom("b", SetBitRate),
    Custom("vb", SetBitRate),
    Integer("vframes", &S::MaxVideoFrames),
    Custom("r", SetFrameRate),
    Custom("s", SetFrameSize),
    Custom("aspect", SetAspect),
    Custom("pix_fmt", SetPixelFormat),
    Custom("croptop", SetCrop),
    Custom("cropbottom", SetCrop),
    Custom("cropleft", SetCrop),
    Custom("cropright", SetCrop),
    Refused("padtop", "Please use vfilters=pad"),
    Refused("padbottom", "Please use vfilters=pad"),
    Refused("padleft", "Please use vfilters=pad"),
    Refused("padright", "Please use vfilters=pad"),
    Refused("padcolor", "Please use vfilters=pad"),
    Flag("intra", &S::IntraOnly),
    Flag("vn", &S::VideoDisabled),
    Integer("vdt", &S::VideoDiscard),
    Custom("qscale", SetQScale),
    Text("rc_override", &S::RcOverride),
    Custom("vcodec", SetCodecName),
    Integer("me_threshold", &S::MeThreshold),
    Flag("sameq", &S::SameQuality),
    Custom("pass", SetPass),
    Text("passlogfile", &S::PassLogFile),
    Flag("deinterlace", &S::Deinterlace),
    Flag("psnr", &S::ComputePsnr),
    Custom("vstats", SetVStats),
    Text("vstats_file", &S::VStatsFileName),
    Custom("vhook", AddVideoHook),
    Text("vfilters", &S::VideoFilters),
    Text("vf", &S::VideoFilters),
    Custom("intra_matrix", SetMatrix),
    Custom("inter_matrix", SetMatrix),
    Integer("top", &S::TopFieldFirst),
    Integer("dc", &S::IntraDcPrecision),
    Custom("vtag", SetCodecTag),
    Custom("newvideo", NewStream),
    Text("vlang", &S::VideoLanguage),
    Flag("qphist", &S::QpHistogram),
    Flag("force_fps", &S::ForceFps),
    Custom("streamid", SetStreamId),
    // Audio
    Custom("ab", SetBitRate),
    Integer("aframes", &S::MaxAudioFrames),
    Float("aq", &S::AudioQScale),
    PositiveInteger("ar", &S::SampleRate),
    PositiveInteger("ac", &S::Channels),
    Flag("an", &S::AudioDisabled),
    Custom("acodec", SetCodecName),
    Custom("atag", SetCodecTag),
    Integer("vol", &S::Volume),
    Custom("newaudio", NewStream),
    Text("alang", &S::AudioLanguage),
    Custom("sample_fmt", SetSampleFormat),
    // Subtitle
    Flag("sn", &S::SubtitleDisabled),
    Custom("scodec", SetCodecName),
    Custom("newsubtitle", NewStream),
    Text("slang", &S::SubtitleLanguage),
    Custom("stag", SetCodecTag),
    // Capture inputs, muxing, bitstream filters, presets
    Integer("vc", &S::VideoChannel),
    Text("tvstd", &S::VideoStandard),
    Flag("isync", &S::InputSync),
    Float("muxdelay", &S::MuxMaxDelay),
    Float("muxpreload", &S::MuxPreload),
    Custom("absf", AddBitstreamFilter),
    Custom("vbsf", AddBitstreamFilter),
    Custom("sbsf", AddBitstreamFilter),
    Custom("apre", ApplyPresetOption),
    Custom("vpre", ApplyPresetOption),
    Custom("spre", ApplyPresetOption),
    Custom("fpre", ApplyPresetOption),
};

// Linear scan with an exact, case-sensitive comparison. The first entry with the name wins, and
// nullptr sends the caller back to report the name as unknown.
const TEntry* FindEntry(std::string_view name) {
    for (const TEntry& entry : kOptionTable) {
        if (entry.Name == name) return &entry;
    }
    return nullptr;
}

// Stores a value into the entry's field, converted by the kind.
struct TStore {
    // Name and Value are referenced, not copied; a TStore exists only for the single std::visit
    // call in ApplyTableOption.
    TOptionState& State;
    TKind Kind;
    const std::string& Name;
    const std::string& Value;

    // Reached only by an entry with no field; nothing is stored.
    void operator()(std::monostate) const {}
    // On stores true whatever the value, while Flag lets IsFlagOn decide.
    void operator()(bool TOptionState::*field) const { State.*field = Kind == TKind::On || IsFlagOn(Value); }
    void operator()(int TOptionState::*field) const {
        const int number = ParseInteger(Value);
        // A PositiveInteger value of 0 or below is parsed but discarded, so "ar=0" leaves
        // SampleRate at its default of 44100.
        if (Kind != TKind::PositiveInteger || number > 0) State.*field = number;
    }
    void operator()(std::int64_t TOptionState::*field) const {
        // Duration entries such as "ss" go through the libraries' time syntax, while plain Integer
        // entries on int64 fields are read as whole numbers.
        State.*field =
            Kind == TKind::Duration ? ParseTimeValue("duration", Name, Value) : ParseInteger64(Value);
    }
    void operator()(double TOptionState::*field) const { State.*field = ParseFloat(Value); }
    void operator()(std::string TOptionState::*field) const { State.*field = Value; }
};

}  // namespace

// Returns true whenever the name is in the table, including for Ignored and Warned entries.
// Refused entries throw instead of returning, and parsers or handlers may also throw.
bool ApplyTableOption(TTaskOptions& options, const std::string& name, const std::string& value) {
    const TEntry* entry = FindEntry(name);
    if (!entry) return false;
    switch (entry->Kind) {
        case TKind::Ignored:
            // Ignored options succeed silently apart from this info-level line naming them.
            TFFLogger::Instance().Log(&options, llInfo, "Do nothing: option - " + name);
            break;
        case TKind::Warned:
            TFFLogger::Instance().Log(&options, llWarning, std::string(entry->Message));
            break;
        case TKind::Refused:
            throw FFmpegException(entry->Message.empty() ? "TODO: option - " + name
                                                         : std::string(entry->Message));
        case TKind::Custom:
            entry->Handler(options, name, value);
            break;
        default:
            // Every remaining kind stores a value, and it goes into the task's own TOptionState.
            std::visit(TStore{options.State(), entry->Kind, name, value}, entry->Field);
            break;
    }
    return true;
}

}  // namespace zarvex
