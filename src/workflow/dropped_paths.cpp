/*
 * Turns dropped paths into the sources to add: a path that is not a folder is kept as it stands,
 * and each folder is replaced by the files directly in it whose names a format filter lists. The
 * sort runs once per folder, so one folder's files stay together in a fixed order.
 */
#include "workflow/dropped_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "workflow/source_formats.h"

namespace zarvex {

namespace fs = std::filesystem;

std::vector<std::string> ExpandDroppedPaths(const std::vector<std::string>& dropped) {
    std::vector<std::string> sources;
    for (const std::string& path : dropped) {
        std::error_code error;
        // A path that cannot be examined sets error and counts as not a folder, so it is kept for
        // the probe to refuse.
        if (!fs::is_directory(path, error)) {
            sources.push_back(path);
            continue;
        }
        std::vector<std::string> files;
        // An unreadable folder or entry is passed over like a file of another type.
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError) && IsListedSourceFormat(it->path().filename().string()))
                files.push_back(it->path().string());
        }
        std::sort(files.begin(), files.end());
        sources.insert(sources.end(), files.begin(), files.end());
    }
    return sources;
}

}  // namespace zarvex
