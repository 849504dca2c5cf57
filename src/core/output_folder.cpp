#include "core/output_folder.h"

#include <filesystem>
#include <system_error>

#include "core/app_paths.h"
#include "core/settings_keys.h"

namespace zarvex {
namespace {

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return IsFolder(path);
}

}  // namespace

std::string CheckOutputFolder(TIniFile& settings, IMessageBox& messages, const char* key) {
    const std::string fallback = DefaultOutputFolder();
    std::string folder = settings.ReadString(settings::Section, key, fallback);
    // A relative folder would follow whatever the working folder happens to be.
    if (!std::filesystem::path(folder).is_absolute() || (!IsFolder(folder) && !MakeFolder(folder))) {
        messages.Show("Warning",
                      "Cannot create output directory:" + folder + ".It will create default directory " +
                          fallback + "!",
                      TMsgIcon::Warning, TMsgButtons::Ok);
        // Not checked: if even this fails, opening the output file reports it for the task.
        MakeFolder(fallback);
        settings.WriteString(settings::Section, key, fallback);
        folder = fallback;
    }
    return WithTrailingSlash(folder);
}

}  // namespace zarvex
