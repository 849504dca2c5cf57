#include "core/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/settings_keys.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    // Services and some sandboxes start programs without HOME.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return WithTrailingSlash(fs::current_path(error).string());
    return WithTrailingSlash(executable.parent_path().string());
}

std::string SettingsFilePath(const std::string& executableFolder) {
    if (::access(executableFolder.c_str(), W_OK) == 0)
        return WithTrailingSlash(executableFolder) + settings::SettingsFileName;

    // XDG says a relative XDG_CONFIG_HOME is invalid and must be ignored.
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = HomeFolder() + "/.config";
    const std::string folder = config + "/zarvex";
    std::error_code error;
    // A folder that cannot be made shows up as "Unable to write to" at the first write.
    fs::create_directories(folder, error);
    return folder + "/" + settings::SettingsFileName;
}

std::string DefaultOutputFolder() {
    return HomeFolder() + "/videoconverter";
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace zarvex
