/*
 * Builds one profile's conversion choices from its settings section, falling back key by key to
 * the profile file's preselected entry, turned into the value the editors would store. A table
 * drives a single loop: each row names the settings key, the field it fills through a member
 * pointer, and the profile list whose preselection stands in when the key is missing.
 */
#include "profiles/profile_choices.h"

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "profiles/catalogue.h"
#include "profiles/option_tables.h"

namespace zarvex {
namespace {

// A value read from one line never holds a line break, so this default marks a missing key.
constexpr std::string_view kMissing = "\n";

struct TChoiceKey {
    const char* Key;
    std::optional<std::string> TProfileChoices::*Field;
    std::optional<TProfileList> List;  // none: the profile file offers no list for it
};

const TChoiceKey kChoiceKeys[] = {
    {"paraVideoSize", &TProfileChoices::VideoSize, TProfileList::VideoSize},
    {"paraVideoBitRate", &TProfileChoices::VideoBitRate, TProfileList::VideoBitRate},
    {"paraFrameRate", &TProfileChoices::FrameRate, TProfileList::FrameRate},
    {"paraVideoEncoder", &TProfileChoices::VideoEncoder, TProfileList::VideoEncoder},
    {"paraZoom", &TProfileChoices::Zoom, std::nullopt},
    {"paraAudioEncoder", &TProfileChoices::AudioEncoder, TProfileList::AudioEncoder},
    {"paraAudioBitRate", &TProfileChoices::AudioBitRate, TProfileList::AudioBitRate},
    {"paraSampleRate", &TProfileChoices::SampleRate, TProfileList::SampleRate},
    {"paraChannel", &TProfileChoices::Channel, TProfileList::Channel},
    {"paraVolume", &TProfileChoices::Volume, TProfileList::Volume},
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
        // Any stored text is kept as it is, even one the profile no longer lists; only an absent
        // key reads back as kMissing.
        if (std::string value = stored.ReadString(key.Key, kMissing); value != kMissing) {
            choice = std::move(value);
        } else if (key.List) {
            // The field stays empty when the preselected position lies outside the list or
            // EntryValue maps nothing for the entry; the zoom row has no list, so a missing zoom
            // stays empty.
            if (const std::optional<std::string> entry = profile.PreselectedEntry(*key.List))
                choice = EntryValue(*key.List, *entry);
        }
    }
    return choices;
}

int CurrentProfileCode(const TIniFile& settings) {
    return settings.ReadInteger(settings::Section, settings::FormatCode, 1);
}

}  // namespace zarvex
