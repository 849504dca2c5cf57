#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zarvex {

class ISourceOpener;
class TFileList;

// Where the files of one Add go: the current profile's output name for a source and its zoom
// mode, read once per Add.
struct TAddTarget {
    std::function<std::string(const std::string& sourceFile)> TargetFile;
    std::string ZoomMode;
};

enum class TSkipReason { Folder, Duplicate, CannotOpen };

struct TSkippedSource {
    std::string Path;
    TSkipReason Reason;
    std::string Error;  // the opener's text for CannotOpen
};

struct TAddResult {
    std::vector<int> AddedRows;
    std::vector<TSkippedSource> Skipped;
};

// Appends a checked row for each chosen path, in the order given, leaving out folders, paths a
// row already has (letter case counts, so the same path twice in one choice adds one row) and
// sources that do not open. A row's record keeps the path's position among the paths given.
// Nothing is reported to the user; the result says what was left out and why.
TAddResult AddSources(TFileList& list, const std::vector<std::string>& paths, ISourceOpener& opener,
                      const TAddTarget& target);

}  // namespace zarvex
