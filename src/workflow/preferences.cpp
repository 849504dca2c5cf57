/*
 * Turns the settings file into a TPreferences value and back, keeps the size and format check box
 * pairs from both being cleared, and supplies the "&Default" set. Reading and writing both force
 * quality and priority into range, so a value stays in range whichever way it travels. ClickSize
 * and ClickFormat change only the clicked field of the value they are given.
 */
#include "workflow/preferences.h"

#include <algorithm>

#include "core/app_paths.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"

namespace zarvex {

namespace {

constexpr int kDefaultQuality = 30;
constexpr int kDefaultsQuality = 20;  // what "&Default" sets, unlike the stored default
constexpr int kNormal = 1;

// Keeps at least one of the pair: the clicked box comes back when the other is clear too.
void Click(bool& clicked, bool other, bool checked) {
    // Example: clearing FullSize while SmallSize is clear gives false || true, so FullSize stays
    // checked. When the other box is checked, the click's own state is kept.
    clicked = checked || !other;
}

}  // namespace

TPreferences ReadPreferences(const TIniFile& settings) {
    // A box reads as checked only when its stored integer is exactly 1. A missing key counts as 1,
    // so a box that was never stored reads as checked.
    const auto flag = [&](const char* key) { return settings.ReadInteger(settings::Section, key, 1) == 1; };
    TPreferences p;
    p.SnapshotFolder = settings.ReadString(settings::Section, settings::SnapOutputDir, DefaultOutputFolder());
    p.FullSize = flag(settings::SnapFullSize);
    p.SmallSize = flag(settings::SnapSmallSize);
    p.Bmp = flag(settings::SnapBmp);
    p.Jpg = flag(settings::SnapJpg);
    // Example: a stored 0 reads as 1, and a stored 250 reads as 100.
    p.JpgQuality =
        std::clamp(settings.ReadInteger(settings::Section, settings::JpgCompression, kDefaultQuality),
                   LowestJpgQuality, HighestJpgQuality);
    const int priority = settings.ReadInteger(settings::Section, settings::Priority, kNormal);
    // Example: a stored -1 or 4 reads as 1.
    p.Priority = priority >= 0 && priority < PriorityCount ? priority : kNormal;
    p.CheckUpdates = settings.ReadBool(settings::Section, settings::CheckUpdates, true);
    return p;
}

TPreferences DefaultPreferences(const TPreferences& current) {
    TPreferences p;
    p.SnapshotFolder = DefaultOutputFolder();
    p.Bmp = true;
    p.Jpg = false;
    p.FullSize = true;
    p.SmallSize = false;
    p.Priority = kNormal;
    p.JpgQuality = kDefaultsQuality;
    // Only the update check is carried over from the current values.
    p.CheckUpdates = current.CheckUpdates;
    return p;
}

void WritePreferences(TIniFile& settings, const TPreferences& p) {
    // An empty folder is never stored: the default folder is written in its place.
    settings.WriteString(settings::Section, settings::SnapOutputDirWritten,
                         p.SnapshotFolder.empty() ? DefaultOutputFolder() : p.SnapshotFolder);
    settings.WriteBool(settings::Section, settings::SnapBmp, p.Bmp);
    settings.WriteBool(settings::Section, settings::SnapJpg, p.Jpg);
    settings.WriteBool(settings::Section, settings::SnapFullSize, p.FullSize);
    settings.WriteBool(settings::Section, settings::SnapSmallSize, p.SmallSize);
    settings.WriteInteger(settings::Section, settings::JpgCompression,
                          std::clamp(p.JpgQuality, LowestJpgQuality, HighestJpgQuality));
    // The same range guards as on reading, so even a value changed in memory is stored in range.
    settings.WriteInteger(settings::Section, settings::Priority,
                          p.Priority >= 0 && p.Priority < PriorityCount ? p.Priority : kNormal);
    settings.WriteBool(settings::Section, settings::CheckUpdates, p.CheckUpdates);
}

// The flag picks which member of the pair was clicked; the other member is only read.
void ClickSize(TPreferences& p, bool full, bool checked) {
    if (full)
        Click(p.FullSize, p.SmallSize, checked);
    else
        Click(p.SmallSize, p.FullSize, checked);
}

void ClickFormat(TPreferences& p, bool jpg, bool checked) {
    if (jpg)
        Click(p.Jpg, p.Bmp, checked);
    else
        Click(p.Bmp, p.Jpg, checked);
}

}  // namespace zarvex
