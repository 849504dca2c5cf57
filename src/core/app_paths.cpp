/*
 * Works out where the program's files live. The executable folder comes from /proc/self/exe. The
 * program counts as installed only when no profile file lies beside the executable but one lies in
 * the data folder derived from it at build time; the data and settings paths follow from that
 * choice. Folder results end in "/", except the home and output folders.
 */
#include "core/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/install_layout.h"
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
    // sysconf gives -1 when the system sets no limit; 16384 bytes is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    // Last resort, when neither HOME nor the user database names a folder.
    return "/tmp";
}

std::string InstalledDataFolder(const std::string& executableFolder) {
    // lexically_normal folds any ".." in the joined path without touching the disk.
    return WithTrailingSlash((fs::path(executableFolder) / ZARVEX_DATA_FROM_BIN).lexically_normal().string());
}

bool HoldsProfileFile(const std::string& folder) {
    std::error_code error;
    // Any error, such as a missing folder or no permission, counts as no profile file.
    return fs::is_regular_file(folder + settings::ProfileFileName, error);
}

}  // namespace

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Without /proc, the current folder is used instead.
    if (error) return WithTrailingSlash(fs::current_path(error).string());
    return WithTrailingSlash(executable.parent_path().string());
}

bool IsInstalled(const std::string& executableFolder) {
    const std::string folder = WithTrailingSlash(executableFolder);
    // A build tree that holds the profile beside the executable counts as not installed, even when
    // the share folder also holds one.
    return !HoldsProfileFile(folder) && HoldsProfileFile(InstalledDataFolder(folder));
}

std::string DataFolder(const std::string& executableFolder) {
    const std::string folder = WithTrailingSlash(executableFolder);
    return IsInstalled(folder) ? InstalledDataFolder(folder) : folder;
}

std::string UserGuideFile(const std::string& executableFolder) {
    return DataFolder(executableFolder) + "guide/user-guide.md";
}

std::string SettingsFilePath(const std::string& executableFolder) {
    // A copy that is not installed, in a folder the user may write, keeps its settings beside
    // itself.
    if (!IsInstalled(executableFolder) && ::access(executableFolder.c_str(), W_OK) == 0)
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
