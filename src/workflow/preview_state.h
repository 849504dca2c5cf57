#pragma once

// The preview group's rules that need no window: which buttons a play, pause, stop or end of file
// leaves enabled and what an opened file writes to the log.

#include <cstdint>
#include <string>
#include <vector>

namespace zarvex {

class TIniFile;

// The enabled state of the preview group's controls.
struct TPreviewControls {
    bool Play = true;
    bool Pause = false;
    bool Stop = false;
    bool Snapshot = false;
    bool SeekBar = false;
    bool operator==(const TPreviewControls&) const = default;
};

// The paused and stopped flags of the preview with the controls they leave enabled.
class TPreviewState {
public:
    bool Paused() const { return paused_; }
    bool Stopped() const { return stopped_; }
    const TPreviewControls& Controls() const { return controls_; }

    // A file was opened and plays.
    void Started();
    // Play while paused.
    void Resumed();
    // The pause button; nothing when already paused.
    void PausedByUser();
    // The stop button; false (nothing changes) when already stopped.
    bool StoppedByUser();
    // The file played to its end: rewound, paused and shown as stopped.
    void Ended();

private:
    bool paused_ = false;
    bool stopped_ = true;
    TPreviewControls controls_;
};

// The label text before anything plays and after a stop.
inline constexpr const char* ResetTimeText = "00:00:00";

// The duration label: whole seconds (nearest, ties to even) as "h:mm:ss".
std::string DurationText(std::int64_t duration);

// The log lines of an opened file: its description, then "duration: %f, frame size: %dx%d".
std::vector<std::string> OpenedFileLines(const std::string& description, std::int64_t duration,
                                         int frameWidth, int frameHeight);

// The stored preview volume: 64 for a value outside 0..128 (0 when never stored).
int StoredVolume(const TIniFile& settings);

}  // namespace zarvex
