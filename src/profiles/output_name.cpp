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

// The longest a file name may be on the file systems people use (bytes, without the folder).
constexpr std::size_t kLongestFileName = 255;

// The stem cut so that it and the ending make a file name the file system takes; a character of
// several bytes is never cut in half.
std::string FittingStem(const std::string& stem, const std::string& ending) {
    if (stem.size() + ending.size() <= kLongestFileName) return stem;
    std::size_t keep = ending.size() < kLongestFileName ? kLongestFileName - ending.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
        --keep;
    return stem.substr(0, keep);
}

}  // namespace

std::string MakeOutputName(const std::string& sourceFile, const std::string& ext, TIniFile& settings,
                           IMessageBox& messages, std::set<std::string>* handedOut) {
    return MakeOutputNameIn(CheckOutputFolder(settings, messages, settings::OutputDir), sourceFile, ext,
                            handedOut);
}

std::string MakeOutputNameIn(const std::string& folder, const std::string& sourceFile, const std::string& ext,
                             std::set<std::string>* handedOut) {
    const std::string stem = fs::path(sourceFile).stem().string();
    const auto candidate = [&](const std::string& mark) {
        return folder + FittingStem(stem, mark + ext) + mark + ext;
    };
    std::string name = candidate("_(new)");
    for (int n = 1; Taken(name, handedOut); ++n)
        name = candidate("_(new_" + std::to_string(n) + ")");
    if (handedOut) handedOut->insert(name);
    return name;
}

}  // namespace zarvex
