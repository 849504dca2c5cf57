#pragma once

// The preferences the "Preference" dialog edits, as a value: read from the settings, changed by
// the dialog's rules, written back on "&Ok".

#include <string>

namespace zarvex {

class TIniFile;

struct TPreferences {
    std::string SnapshotFolder;  // "SnapOutPutDir"
    bool SmallSize = true;       // "snapSmallSize"
    bool FullSize = true;        // "snapFullSize"
    bool Bmp = true;             // "snapBmp"
    bool Jpg = true;             // "snapJpg"
    int JpgQuality = 30;         // "jpgCmp", 1..100
    int Priority = 1;            // "priority": 0 idle, 1 normal, 2 lower, 3 lowest
    bool CheckUpdates = true;    // "checkUpdates": the update check at start-up
    bool operator==(const TPreferences&) const = default;
};

inline constexpr int LowestJpgQuality = 1;
inline constexpr int HighestJpgQuality = 100;
inline constexpr int PriorityCount = 4;

// What the settings say, every value inside its range: a quality outside 1..100 is brought to the
// nearest end, a priority outside 0..3 reads as Normal.
TPreferences ReadPreferences(const TIniFile& settings);

// "&Default": the default folder, BMP at full size, Normal priority, quality 20; the update check
// keeps its choice.
TPreferences DefaultPreferences(const TPreferences& current);

// "&Ok": every key, the folder written as "snapOutPutDir" (the default folder when empty).
void WritePreferences(TIniFile& settings, const TPreferences& preferences);

// The interlocks: of each pair of boxes one stays checked, so a click that would clear both
// checks the clicked one again.
void ClickSize(TPreferences& preferences, bool full, bool checked);
void ClickFormat(TPreferences& preferences, bool jpg, bool checked);

}  // namespace zarvex
