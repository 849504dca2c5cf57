/*
 * Appends source files to the file list one path at a time. Each path is checked in order for
 * being a folder, being listed already or failing to open, and a skip reason is recorded instead
 * of a row.
 */
#include "workflow/add_sources.h"

#include <filesystem>
#include <system_error>

#include "workflow/file_list.h"
#include "workflow/source_opener.h"

namespace zarvex {

TAddResult AddSources(TFileList& list, const std::vector<std::string>& paths, ISourceOpener& opener,
                      const TAddTarget& target) {
    TAddResult result;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        std::error_code error;
        // A failed check sets error and returns false, so such a path goes on to the duplicate
        // test and the opener.
        if (std::filesystem::is_directory(path, error)) {
            result.Skipped.push_back({path, TSkipReason::Folder, {}});
            continue;
        }
        if (list.Contains(path)) {
            result.Skipped.push_back({path, TSkipReason::Duplicate, {}});
            continue;
        }
        // The target name is computed before the opener runs, so TargetFile is called even for a
        // source that then fails to open.
        std::string targetFile = target.TargetFile(path);
        const TOpenedSource opened = opener.Open(path);
        if (!opened.Opened) {
            result.Skipped.push_back({path, TSkipReason::CannotOpen, opened.Error});
            continue;
        }
        // i counts every path given, skipped ones included: the third of three paths gets 2 even
        // when the first two were skipped.
        result.AddedRows.push_back(list.Append(MakeFilesRecord(
            static_cast<std::int32_t>(i), path, std::move(targetFile), opened.Duration, target.ZoomMode)));
    }
    return result;
}

}  // namespace zarvex
