#pragma once

#include <string>
#include <vector>

#include "workflow/preferences.h"

namespace zarvex {

enum class TSnapshotSize { Full, Small };

struct TSnapshotFile {
    std::string Path;
    TSnapshotSize Size = TSnapshotSize::Full;
    bool Jpeg = false;
    bool operator==(const TSnapshotFile&) const = default;
};

// The files a snapshot writes into the folder (ending in "/"), in the order they are written:
// "Snapshot_full.bmp", "Snapshot_small.bmp", "Snapshot_full.jpg", "Snapshot_small.jpg", each
// only when both its size and its format are chosen.
std::vector<TSnapshotFile> SnapshotFiles(const TPreferences& preferences, const std::string& folder);

}  // namespace zarvex
