#include "profiles/profile_choices.h"

#include <stdexcept>

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "profiles/catalogue.h"
#include "profiles/option_tables.h"

namespace zarvex {
namespace {

// A value read from one line never holds a line break, so this default marks a missing key.
constexpr std::string_view kMissing = "\n";

// The value the editors store for an offered entry; none when they would store nothing.
using TEntryToValue = std::optional<std::string> (*)(std::string_view entry);

std::optional<std::string> EntryItself(std::string_view entry) {
    return std::string(entry);
}

std::optional<std::string> VolumeOfEntry(std::string_view entry) {
    try {
        return VolumeSetting(entry);
    } catch (const std::invalid_argument&) {
        // A broken profile file entry: leave the volume alone rather than stop the run.
        return std::nullopt;
    }
}

struct TChoiceKey {
    const char* Key;
    std::optional<std::string> TProfileChoices::*Field;
    std::optional<TProfileList> List;  // none: the profile file offers no list for it
    TEntryToValue ToValue;
};

const TChoiceKey kChoiceKeys[] = {
    {"paraVideoSize", &TProfileChoices::VideoSize, TProfileList::VideoSize, EntryItself},
    {"paraVideoBitRate", &TProfileChoices::VideoBitRate, TProfileList::VideoBitRate, EntryItself},
    {"paraFrameRate", &TProfileChoices::FrameRate, TProfileList::FrameRate, EntryItself},
    {"paraVideoEncoder", &TProfileChoices::VideoEncoder, TProfileList::VideoEncoder, VideoEncoderCodec},
    {"paraZoom", &TProfileChoices::Zoom, std::nullopt, nullptr},
    {"paraAudioEncoder", &TProfileChoices::AudioEncoder, TProfileList::AudioEncoder, AudioEncoderCodec},
    {"paraAudioBitRate", &TProfileChoices::AudioBitRate, TProfileList::AudioBitRate, EntryItself},
    {"paraSampleRate", &TProfileChoices::SampleRate, TProfileList::SampleRate, EntryItself},
    {"paraChannel", &TProfileChoices::Channel, TProfileList::Channel, ChannelSetting},
    {"paraVolume", &TProfileChoices::Volume, TProfileList::Volume, VolumeOfEntry},
};

}  // namespace

TProfileChoices ReadProfileChoices(const TIniFile& settings, const TProfileFile& profiles, int code) {
    const TProfileSection profile = profiles.Read(code);
    const TIniSectionValues stored = settings.ReadSectionValues(ProfileSection(code));

    TProfileChoices choices;
    choices.Format = profile.Format;
    choices.FileExt = profile.FileExt;
    for (const TChoiceKey& key : kChoiceKeys) {
        std::optional<std::string>& choice = choices.*key.Field;
        if (std::string value = stored.ReadString(key.Key, kMissing); value != kMissing) {
            choice = std::move(value);
        } else if (key.List) {
            if (const std::optional<std::string> entry = profile.PreselectedEntry(*key.List))
                choice = key.ToValue(*entry);
        }
    }
    return choices;
}

int CurrentProfileCode(const TIniFile& settings) {
    return settings.ReadInteger(settings::Section, settings::FormatCode, 1);
}

}  // namespace zarvex
