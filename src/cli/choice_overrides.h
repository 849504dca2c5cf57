#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "profiles/option_panel_model.h"
#include "profiles/profile_choices.h"

namespace zarvex::cli {

// Puts the overrides into choices, as the option panel would store them for this profile: the
// typed values as they are, the others picked from the profile's offered entries (an encoder by
// its entry or its codec name, a channel by its entry or "1", "2", "as source", a volume by its
// entry with or without the "%", a zoom by its stored name). Video options need a profile that
// makes video, audio options one that makes sound. Returns the choices as the editors hold them,
// for --save to store through the option panel's model (TOptionPanelModel::StoreChoices), or the
// first refusal in error.
std::vector<TEditorStore> ApplyOverrides(const TChoiceOverrides& overrides, const TProfileSection& profile,
                                         TProfileChoices& choices, std::string& error);

}  // namespace zarvex::cli
