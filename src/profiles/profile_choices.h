#pragma once

#include <optional>
#include <string>

#include "profiles/profile_file.h"

namespace zarvex {

class TIniFile;

// One profile's container and extension from the profile file, and the user's choices for it as
// the job builder reads them from the settings section "formatInfo" + code.
//
// A choice the user stored always counts. A "para" key missing from the settings (every key, on a
// fresh installation, until the user changes an editor) takes the entry the profile file
// preselects, turned into the stored value as the option editors would store it: the panel shows
// that entry, so the job does what the panel shows. Only when the profile file offers nothing
// either is the choice empty, and the job builder's own default applies.
struct TProfileChoices {
    std::string Format{NoChoice};             // "Format" of the profile file
    std::string FileExt = "mp4";              // "FileExt" of the profile file, without the dot
    std::optional<std::string> VideoSize;     // "paraVideoSize"
    std::optional<std::string> VideoBitRate;  // "paraVideoBitRate"
    std::optional<std::string> FrameRate;     // "paraFrameRate"
    std::optional<std::string> VideoEncoder;  // "paraVideoEncoder"; empty: an audio file
    std::optional<std::string> Zoom;          // "paraZoom" (read at Start as "parazoom": one key)
    std::optional<std::string> AudioEncoder;  // "paraAudioEncoder"
    std::optional<std::string> AudioBitRate;  // "paraAudioBitRate"
    std::optional<std::string> SampleRate;    // "paraSampleRate"
    std::optional<std::string> Channel;       // "paraChannel"
    std::optional<std::string> Volume;        // "paraVolume"
    bool operator==(const TProfileChoices&) const = default;
};

TProfileChoices ReadProfileChoices(const TIniFile& settings, const TProfileFile& profiles, int code);

// "FormatCode" of the "settings" section, 1 when missing: the profile a conversion uses.
int CurrentProfileCode(const TIniFile& settings);

}  // namespace zarvex
