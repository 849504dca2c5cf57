#include "cli/choice_overrides.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/ini_file.h"
#include "engine/services/ascii_text.h"
#include "profiles/catalogue.h"
#include "profiles/option_tables.h"
#include "profiles/setting_values.h"

namespace zarvex::cli {
namespace {

using TToValue = std::optional<std::string> (*)(std::string_view entry);

std::optional<std::string> EntryItself(std::string_view entry) {
    return std::string(entry);
}

// How a typed word names an offered entry.
using TNames =
    std::function<bool(const std::string& entry, const std::string& stored, const std::string& typed)>;

bool SameText(const std::string& entry, const std::string&, const std::string& typed) {
    return entry == typed;
}
bool EncoderNamed(const std::string& entry, const std::string& stored, const std::string& typed) {
    return TrimBlanksRight(AsciiLowerCase(entry)) == AsciiLowerCase(typed) || stored == typed;
}
bool ChannelNamed(const std::string& entry, const std::string& stored, const std::string& typed) {
    return entry == typed || stored == typed;
}
bool VolumeNamed(const std::string& entry, const std::string&, const std::string& typed) {
    return entry == typed || entry == typed + "%";
}

std::optional<std::string> VolumeOfEntry(std::string_view entry) {
    try {
        return VolumeSetting(entry);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

enum class TGroup { Video, Audio };

struct TOverride {
    const char* Option;
    std::optional<std::string> TChoiceOverrides::*Typed;
    std::optional<std::string> TProfileChoices::*Choice;
    TGroup Group;
    std::optional<TProfileList> List;  // none: the zoom
    bool Editable;                     // a typed value not in the list is taken
    TToValue ToValue;
    TNames Names;
    const char* ValueKey;
    const char* IndexKey;
};

const TOverride kOverrides[] = {
    {"--video-encoder", &TChoiceOverrides::VideoEncoder, &TProfileChoices::VideoEncoder, TGroup::Video,
     TProfileList::VideoEncoder, false, VideoEncoderCodec, EncoderNamed, "paraVideoEncoder", "iVideoEncoder"},
    {"--size", &TChoiceOverrides::VideoSize, &TProfileChoices::VideoSize, TGroup::Video,
     TProfileList::VideoSize, true, EntryItself, SameText, "paraVideoSize", "iVideoSize"},
    {"--frame-rate", &TChoiceOverrides::FrameRate, &TProfileChoices::FrameRate, TGroup::Video,
     TProfileList::FrameRate, false, EntryItself, SameText, "paraFrameRate", "iFrameRate"},
    {"--video-bitrate", &TChoiceOverrides::VideoBitRate, &TProfileChoices::VideoBitRate, TGroup::Video,
     TProfileList::VideoBitRate, true, EntryItself, SameText, "paraVideoBitRate", "iVideoBitRate"},
    {"--zoom", &TChoiceOverrides::Zoom, &TProfileChoices::Zoom, TGroup::Video, std::nullopt, true,
     EntryItself, SameText, "paraZoom", ""},
    {"--audio-encoder", &TChoiceOverrides::AudioEncoder, &TProfileChoices::AudioEncoder, TGroup::Audio,
     TProfileList::AudioEncoder, false, AudioEncoderCodec, EncoderNamed, "paraAudioEncoder", "iAudioEncoder"},
    {"--audio-bitrate", &TChoiceOverrides::AudioBitRate, &TProfileChoices::AudioBitRate, TGroup::Audio,
     TProfileList::AudioBitRate, true, EntryItself, SameText, "paraAudioBitRate", "iAudioBitRate"},
    {"--sample-rate", &TChoiceOverrides::SampleRate, &TProfileChoices::SampleRate, TGroup::Audio,
     TProfileList::SampleRate, true, EntryItself, SameText, "paraSampleRate", "iSampleRate"},
    {"--channels", &TChoiceOverrides::Channel, &TProfileChoices::Channel, TGroup::Audio,
     TProfileList::Channel, false, ChannelSetting, ChannelNamed, "paraChannel", "iChannel"},
    {"--volume", &TChoiceOverrides::Volume, &TProfileChoices::Volume, TGroup::Audio, TProfileList::Volume,
     false, VolumeOfEntry, VolumeNamed, "paraVolume", "iVolume"},
};

std::string Joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ", ") + std::string(TrimBlanksRight(entry));
    return text;
}

// The editors of a group are enabled only when its encoder list offers an entry.
bool GroupEnabled(const TProfileSection& profile, TGroup group) {
    return !profile.Entries(group == TGroup::Video ? TProfileList::VideoEncoder : TProfileList::AudioEncoder)
                .empty();
}

}  // namespace

std::vector<TStoredChoice> ApplyOverrides(const TChoiceOverrides& overrides, const TProfileSection& profile,
                                          TProfileChoices& choices, std::string& error) {
    std::vector<TStoredChoice> stored;
    for (const TOverride& o : kOverrides) {
        const std::optional<std::string>& typed = overrides.*o.Typed;
        if (!typed) continue;
        if (!GroupEnabled(profile, o.Group)) {
            error = std::string(o.Option) + ": this profile has no " +
                    (o.Group == TGroup::Video ? "video" : "audio") + " options";
            return {};
        }
        const std::vector<std::string> entries =
            o.List ? profile.Entries(*o.List) : std::vector<std::string>{};
        TStoredChoice choice{o.ValueKey, o.IndexKey, *typed, -1};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::optional<std::string> value = o.ToValue(entries[i]);
            if (value && o.Names(entries[i], *value, *typed)) {
                choice.Value = *value;
                choice.Index = static_cast<int>(i);
                break;
            }
        }
        if (choice.Index < 0 && !o.Editable) {
            error = std::string(o.Option) + " " + *typed + ": not offered by this profile" +
                    (entries.empty() ? "" : " (choose from: " + Joined(entries) + ")");
            return {};
        }
        choices.*o.Choice = choice.Value;
        stored.push_back(std::move(choice));
    }
    return stored;
}

void SaveChoices(TIniFile& settings, int code, const TProfileSection& profile,
                 const std::vector<TStoredChoice>& stored) {
    const std::string section = ProfileSection(code);
    for (const TStoredChoice& choice : stored) {
        if (!choice.IndexKey.empty()) settings.WriteInteger(section, choice.IndexKey, choice.Index);
        settings.WriteString(section, choice.ValueKey, choice.Value);
        if (choice.ValueKey != "paraVideoEncoder" || choice.Value != "libx264") continue;
        for (std::size_t i = 0; i < H264ParameterKeys.size(); ++i) {
            const std::string key = H264ParameterKeys[i];
            const std::string& value = profile.H264Parameters[i];
            const std::optional<int> number = WholeValue(value);
            const bool passes = key == "paraBitExact" ? AsciiLowerCase(value) == "true"
                                : key == "paraCoder"  ? number && *number >= 0
                                                      : number && *number > 0;
            if (passes) settings.WriteString(section, key, value);
        }
    }
}

}  // namespace zarvex::cli
