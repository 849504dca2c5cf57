#pragma once

#include "workflow/add_sources.h"

namespace zarvex {

class IMessageBox;
class TIniFile;
class TProfileFile;

// The target of an Add for the current profile ("FormatCode" of the settings): output names
// with the profile's "FileExt" (profile file, default "mp4") made by the job builder's rule, and
// the profile's stored "parazoom" (default "lbox"). The names are made in the output folder,
// which is created when missing; the result refers to settings and messages.
TAddTarget ReadAddTarget(TIniFile& settings, const TProfileFile& profiles, IMessageBox& messages);

}  // namespace zarvex
