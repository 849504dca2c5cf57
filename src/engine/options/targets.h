#pragma once

#include <string>

namespace zarvex {

class TTaskOptions;

// Applies a recording target: "vcd", "svcd", "dvd", "dv" or "dv50" ("Unknown target type"
// otherwise). norm is "pal", "ntsc" or "film"; anything else detects it from the frame rate and
// then from the inputs' video streams, falling back to defaultNorm.
void ApplyTarget(TTaskOptions& options, const std::string& target, const std::string& norm,
                 const std::string& defaultNorm);

}  // namespace zarvex
