/*
 * Reads the current profile's file extension and zoom mode once and packs them into a TAddTarget.
 * Its name function keeps references to settings and messages, so both must outlive the returned
 * target.
 */
#include "workflow/add_target.h"

#include "core/ini_file.h"
#include "profiles/job_builder.h"
#include "profiles/profile_choices.h"

namespace zarvex {

TAddTarget ReadAddTarget(TIniFile& settings, const TProfileFile& profiles, IMessageBox& messages) {
    const TProfileChoices choices = ReadProfileChoices(settings, profiles, CurrentProfileCode(settings));
    return {[&settings, &messages, ext = "." + choices.FileExt](const std::string& sourceFile) {
                return MakeOutputName(sourceFile, ext, settings, messages);
            },
            choices.Zoom.value_or("lbox")};
}

}  // namespace zarvex
