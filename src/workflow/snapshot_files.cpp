/*
 * Lists the snapshot files to write from the size and format choices in the preferences, keeping
 * no state.
 */
#include "workflow/snapshot_files.h"

namespace zarvex {

std::vector<TSnapshotFile> SnapshotFiles(const TPreferences& p, const std::string& folder) {
    struct TChoice {
        const char* Name;
        bool SizeChosen;
        bool FormatChosen;
        TSnapshotSize Size;
        bool Jpeg;
    };
    // The table's order is the write order: BMP before JPEG, full size before small.
    const TChoice choices[] = {
        {"Snapshot_full.bmp", p.FullSize, p.Bmp, TSnapshotSize::Full, false},
        {"Snapshot_small.bmp", p.SmallSize, p.Bmp, TSnapshotSize::Small, false},
        {"Snapshot_full.jpg", p.FullSize, p.Jpg, TSnapshotSize::Full, true},
        {"Snapshot_small.jpg", p.SmallSize, p.Jpg, TSnapshotSize::Small, true},
    };
    std::vector<TSnapshotFile> files;
    for (const TChoice& c : choices)
        if (c.SizeChosen && c.FormatChosen) files.push_back({folder + c.Name, c.Size, c.Jpeg});
    return files;
}

}  // namespace zarvex
