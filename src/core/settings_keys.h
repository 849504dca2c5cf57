#pragma once

namespace zarvex::settings {

inline constexpr const char* SettingsFileName = "zarvexvideoaudioconverter.ini";
inline constexpr const char* ProfileFileName = "zarvexaudioformat.ini";

// Sections.
inline constexpr const char* Section = "settings";
inline constexpr const char* GroupStates = "lstformat";
inline constexpr const char* ProfileSectionPrefix = "formatInfo";

// Keys of the "settings" section.
inline constexpr const char* SkinIndex = "skinIndex";
inline constexpr const char* OutputDir = "OutPutDir";
inline constexpr const char* OutputFormat = "OutPutFormat";
inline constexpr const char* FormatCode = "FormatCode";
inline constexpr const char* FormatName = "FormatName";
inline constexpr const char* Priority = "priority";
inline constexpr const char* Volume = "volume";
inline constexpr const char* Mute = "mute";
inline constexpr const char* SnapOutputDir = "SnapOutPutDir";
inline constexpr const char* SnapOutputDirWritten = "snapOutPutDir";
inline constexpr const char* SnapFullSize = "snapFullSize";
inline constexpr const char* SnapSmallSize = "snapSmallSize";
inline constexpr const char* SnapBmp = "snapBmp";
inline constexpr const char* SnapJpg = "snapJpg";
inline constexpr const char* JpgCompression = "jpgCmp";
// The update check: whether it runs at start-up (1, the default, or 0), the feed's address, and
// the newest version the user has already declined.
inline constexpr const char* CheckUpdates = "checkUpdates";
inline constexpr const char* UpdateFeedUrl = "updateFeedUrl";
inline constexpr const char* DeclinedVersion = "declinedVersion";
// A web address for Help > Help; without one it shows the user guide that ships with the program.
inline constexpr const char* HelpUrl = "helpUrl";

}  // namespace zarvex::settings
