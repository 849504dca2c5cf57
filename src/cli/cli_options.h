#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editing/paint_settings.h"
#include "profiles/frame_geometry.h"

namespace zarvex::cli {

// Exit statuses of zarvex-cli.
inline constexpr int ExitOk = 0;      // every file converted (or the listing asked for)
inline constexpr int ExitFailed = 1;  // a file failed
inline constexpr int ExitUsage = 2;   // bad usage: nothing was converted

// The profile choices given for this run, as the user typed them. The typed values of the
// editable editors (size, bit rates, sample rate) are already checked as the editors check them;
// the others are picked from the profile's offered entries when the jobs are built.
struct TChoiceOverrides {
    std::optional<std::string> VideoSize;
    std::optional<std::string> VideoBitRate;
    std::optional<std::string> FrameRate;
    std::optional<std::string> VideoEncoder;
    std::optional<std::string> Zoom;  // "full", "lbox" or "pan"
    std::optional<std::string> AudioEncoder;
    std::optional<std::string> AudioBitRate;
    std::optional<std::string> SampleRate;
    std::optional<std::string> Channel;
    std::optional<std::string> Volume;
};

struct TTrim {
    std::int64_t Start = 0;   // microseconds
    std::int64_t Length = 0;  // microseconds; 0: to the end
};

struct TCliOptions {
    enum TAction { Convert, PrintJob, ListProfiles, Help };
    TAction Action = Convert;
    std::vector<std::string> Files;
    std::optional<std::string> Profile;  // a code or a caption
    std::optional<std::string> OutputFolder;
    TChoiceOverrides Overrides;
    bool Save = false;
    std::optional<TTrim> Trim;
    std::optional<TCropMargins> Crop;
    std::optional<std::string> SettingsFile;
    std::optional<std::string> ProfileFile;
    int Jobs = 1;
    bool Json = false;
    // The answer to "use the default size 320x240?" for a frame size the job builder cannot use:
    // yes (the window's first button) unless this is set.
    bool KeepSourceSize = false;
    // Colour effects and marks painted into every frame of every file (--brightness, --text-mark,
    // ...). Mark places are percentages of each frame (HorizPercent, VertPercent).
    TPaintSettings Effects;
};

struct TParsedCommandLine {
    TCliOptions Options;
    std::string Error;                  // not empty: bad usage
    std::vector<std::string> Warnings;  // values corrected on the way (an odd frame size)
    std::vector<std::string> Given;     // the names of the options used, in order
};

// Reads the arguments after the program name. Checks what can be checked without the profile.
TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// "90", "12.5", "1:30", "0:01:02.250": a time in microseconds; none when it is none of those.
std::optional<std::int64_t> ParseTimeText(const std::string& text);

}  // namespace zarvex::cli
