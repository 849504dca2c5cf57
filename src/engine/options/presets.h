#pragma once

#include <string>

namespace zarvex {

class TTaskOptions;

// Applies a preset. kind is "apre", "vpre", "spre" or "fpre"; name is a built-in preset (any
// case), a built-in preset for the kind's codec ("vpre hq" with libx264 finds "libx264-hq"), or a
// file. Raises "Preset \"%s\" not found", "%s: Invalid syntax: \"%s\"" and
// "%s: Invalid option or argument: \"%s\", parsed as \"%s\" = \"%s\"".
void ApplyPreset(TTaskOptions& options, const std::string& kind, const std::string& name);

}  // namespace zarvex
