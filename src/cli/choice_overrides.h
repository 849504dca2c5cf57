#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "profiles/profile_choices.h"

namespace zarvex {
class TIniFile;
}

namespace zarvex::cli {

// One choice as the option editor stores it: the "para" value and, for the editors with a list,
// the entry's position (-1 for a typed value not in the list).
struct TStoredChoice {
    std::string ValueKey;  // "paraVideoSize", ...
    std::string IndexKey;  // "iVideoSize", ...; empty for the zoom
    std::string Value;
    int Index = -1;
};

// Puts the overrides into choices, as the option panel would store them for this profile: the
// typed values as they are, the others picked from the profile's offered entries (an encoder by
// its entry or its codec name, a channel by its entry or "1", "2", "as source", a volume by its
// entry with or without the "%"). Video options need a profile that makes video, audio options
// one that makes sound. Returns the stored choices, or the first refusal in error.
std::vector<TStoredChoice> ApplyOverrides(const TChoiceOverrides& overrides, const TProfileSection& profile,
                                          TProfileChoices& choices, std::string& error);

// --save: the choices into the profile's settings section, with the H.264 parameters of the profile
// file when the H.264 encoder was chosen (each only when it passes the editors' test).
void SaveChoices(TIniFile& settings, int code, const TProfileSection& profile,
                 const std::vector<TStoredChoice>& stored);

}  // namespace zarvex::cli
