#include <filesystem>
#include <system_error>

#include "core/output_folder.h"
#include "core/settings_keys.h"
#include "profiles/job_builder.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

bool Taken(const std::string& name, const std::set<std::string>* handedOut) {
    if (handedOut && handedOut->count(name)) return true;
    std::error_code error;
    // symlink_status: a dangling link is a name in use too.
    return fs::exists(fs::symlink_status(name, error));
}

}  // namespace

std::string MakeOutputName(const std::string& sourceFile, const std::string& ext, TIniFile& settings,
                           IMessageBox& messages, std::set<std::string>* handedOut) {
    return MakeOutputNameIn(CheckOutputFolder(settings, messages, settings::OutputDir), sourceFile, ext,
                            handedOut);
}

std::string MakeOutputNameIn(const std::string& folder, const std::string& sourceFile, const std::string& ext,
                             std::set<std::string>* handedOut) {
    const std::string base = folder + fs::path(sourceFile).stem().string();
    std::string name = base + "_(new)" + ext;
    for (int n = 1; Taken(name, handedOut); ++n)
        name = base + "_(new_" + std::to_string(n) + ")" + ext;
    if (handedOut) handedOut->insert(name);
    return name;
}

}  // namespace zarvex
