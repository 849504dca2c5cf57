/*
 * Holds one field table for each of the three option records. Each entry pairs a field name with
 * its member pointer and, where it has them, the engine option it sets, its apply rule and, for
 * Direct fields, a state member. The accessors expose the tables as spans in record order, and
 * OutputTextFor looks up a text field by its option name. An entry that gives no option or rule
 * gets an empty option and Elsewhere.
 */
#include "engine/component/option_fields.h"

#include <algorithm>

namespace zarvex {

namespace {

using R = TApplyRule;
using I = TInputOptions;
using O = TOutputOptions;
using S = TStreamInfo;

// FileName, ExtOptions and the reserved fields give no rule, so they stay Elsewhere and the field
// loop skips them. StartTime is written straight into TOptionState::StartTime.
constexpr TRecordField<I> kInputFields[] = {
    {"FileName", &I::FileName},
    {"FileFormat", &I::FileFormat, "f", R::NonEmpty},
    {"StartTime", &I::StartTime, "ss", R::Direct, &TOptionState::StartTime},
    {"ProgramID", &I::ProgramID, "programid", R::NonNegative},
    {"ExtOptions", &I::ExtOptions},
    {"Reserved1", &I::Reserved1},
    {"Reserved2", &I::Reserved2},
};

// Some entries have an option but no rule, such as acodec, vpre, s and vf. The field loop skips
// them, but OutputTextFor still finds them by option for TOutputDefaults. MuxDelay and MuxPreload
// are float fields, so their Direct state member must be a double one, or ApplyField throws.
constexpr TRecordField<O> kOutputFields[] = {
    {"FileName", &O::FileName},
    {"Reserved3", &O::Reserved3},
    {"FileFormat", &O::FileFormat, "f", R::NonEmpty},
    {"PacketSize", &O::PacketSize, "packetsize", R::Positive},
    {"MuxRate", &O::MuxRate, "muxrate", R::Positive},
    {"MuxDelay", &O::MuxDelay, "muxdelay", R::Direct, &TOptionState::MuxMaxDelay},
    {"MuxPreload", &O::MuxPreload, "muxpreload", R::Direct, &TOptionState::MuxPreload},
    {"AudioCodec", &O::AudioCodec, "acodec"},
    {"AudioPreset", &O::AudioPreset, "apre"},
    {"DisableAudio", &O::DisableAudio, "an", R::Switch},
    {"AudioVolume", &O::AudioVolume, "vol", R::NonNegative},
    {"AudioChannels", &O::AudioChannels, "ac", R::Positive},
    {"AudioSampleRate", &O::AudioSampleRate, "ar", R::Positive},
    {"AudioBitrate", &O::AudioBitrate, "ab", R::Positive},
    {"AudioBitrateTolerance", &O::AudioBitrateTolerance, "abt", R::Positive},
    {"AudioLanguage", &O::AudioLanguage, "alang", R::Always},
    {"AudioSync", &O::AudioSync, "async", R::Always},
    {"AudioTag", &O::AudioTag, "atag", R::NonEmpty},
    {"VideoCodec", &O::VideoCodec, "vcodec"},
    {"VideoPreset", &O::VideoPreset, "vpre"},
    {"DisableVideo", &O::DisableVideo, "vn", R::Switch},
    {"FrameRate", &O::FrameRate, "r", R::NonEmpty},
    {"FrameSize", &O::FrameSize, "s"},
    {"AspectRatio", &O::AspectRatio, "aspect", R::NonEmpty},
    {"CropTop", &O::CropTop, "croptop", R::Positive},
    {"CropBottom", &O::CropBottom, "cropbottom", R::Positive},
    {"CropLeft", &O::CropLeft, "cropleft", R::Positive},
    {"CropRight", &O::CropRight, "cropright", R::Positive},
    {"GopSize", &O::GopSize, "g", R::Positive},
    {"VideoBitrate", &O::VideoBitrate, "vb", R::Positive},
    {"VideoMaxRate", &O::VideoMaxRate, "maxrate", R::Positive},
    {"VideoMinRate", &O::VideoMinRate, "minrate", R::Positive},
    {"VideoBitrateTolerance", &O::VideoBitrateTolerance, "bt", R::Positive},
    {"VideoBufSize", &O::VideoBufSize, "bufsize", R::Positive},
    {"VideoSync", &O::VideoSync, "vsync", R::Always},
    {"VideoTag", &O::VideoTag, "vtag", R::NonEmpty},
    {"VideoFilters", &O::VideoFilters, "vf"},
    {"VideoLanguage", &O::VideoLanguage, "vlang", R::Always},
    {"SubtitleCodec", &O::SubtitleCodec, "scodec"},
    {"SubtitlePreset", &O::SubtitlePreset, "spre"},
    {"DisableSubtitle", &O::DisableSubtitle, "sn", R::Switch},
    {"SubtitleLanguage", &O::SubtitleLanguage, "slang", R::Always},
    {"InputSync", &O::InputSync, "isync", R::OnOff},
    {"CopyTimestamps", &O::CopyTimestamps, "copyts", R::Switch},
    {"StartTime", &O::StartTime, "ss", R::Direct, &TOptionState::StartTime},
    {"RecordingTime", &O::RecordingTime, "t", R::Direct, &TOptionState::RecordingTime},
    {"Metadata", &O::Metadata, "metadata"},
    {"Target", &O::Target, "target"},
    {"TargetNorm", &O::TargetNorm},
    {"TargetDefaultNorm", &O::TargetDefaultNorm},
    {"CustomHook", &O::CustomHook},
    {"Join", &O::Join},
    {"NewFile", &O::NewFile},
    {"ExtOptions", &O::ExtOptions},
    {"Reserved4", &O::Reserved4},
    {"Reserved5", &O::Reserved5},
};

// These options are the tag names ApplyMetadata writes as "name=value" metadata lines. None has a
// rule, and TimeStamp is handled on its own as the creation time.
constexpr TRecordField<S> kStreamInfoFields[] = {
    {"TimeStamp", &S::TimeStamp, "timestamp"},
    {"Year", &S::Year, "year"},
    {"Track", &S::Track, "track"},
    {"Title", &S::Title, "title"},
    {"Author", &S::Author, "author"},
    {"Copyright", &S::Copyright, "copyright"},
    {"Comment", &S::Comment, "comment"},
    {"Album", &S::Album, "album"},
    {"Genre", &S::Genre, "genre"},
};

}  // namespace

std::span<const TRecordField<TInputOptions>> InputOptionFields() {
    return kInputFields;
}

std::span<const TRecordField<TOutputOptions>> OutputOptionFields() {
    return kOutputFields;
}

std::span<const TRecordField<TStreamInfo>> StreamInfoFields() {
    return kStreamInfoFields;
}

// A linear search by option name, where the first match wins. The result points into record, so it
// stays valid only as long as record does. An unknown option yields nullptr, and so does one whose
// member is not a std::string, such as "vol" (an int). For example, "acodec" returns
// &record.AudioCodec.
const std::string* OutputTextFor(const TOutputOptions& record, std::string_view option) {
    const auto field = std::find_if(std::begin(kOutputFields), std::end(kOutputFields),
                                    [option](const auto& entry) { return entry.Option == option; });
    if (field == std::end(kOutputFields)) return nullptr;
    const auto* text = std::get_if<std::string O::*>(&field->Member);
    return text ? &(record.**text) : nullptr;
}

}  // namespace zarvex
