#pragma once

// The command line's colour effects and marks: --brightness, --text-mark, --image-mark and the
// rest, read into the values painted into every frame. Each value is checked against its range
// and refused with the reason, as the option editors refuse theirs.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editing/paint_settings.h"

namespace zarvex::cli {

// Stores the option's value, or returns why it is refused.
using TEffectSetter = std::function<std::string(TPaintSettings&, const std::string&)>;

const std::map<std::string, TEffectSetter>& EffectOptions();
const std::map<std::string, std::function<void(TPaintSettings&)>>& EffectSwitches();

// Once every option is read: a text option without --text-mark, or an image option without
// --image-mark, is refused ("--text-size needs --text-mark"). given: the option names used.
std::string CheckEffectOptions(const TPaintSettings& settings, const std::vector<std::string>& given);

// "#RRGGBB" for a colour 0xRRGGBB, as --text-colour takes it.
std::string ColourText(std::uint32_t colour);

}  // namespace zarvex::cli
