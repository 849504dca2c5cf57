/*
 * Tracks the preview's paused and stopped flags together with the controls each step leaves
 * enabled. It also formats the opened file's log lines, the duration label and the stored volume.
 * Started sets every control, Resumed and PausedByUser change only some of them, and Ended resets
 * all to the defaults, where only Play is enabled.
 */
#include "workflow/preview_state.h"

#include <cmath>

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/time_text.h"
#include "engine/services/text_functions.h"

namespace zarvex {

void TPreviewState::Started() {
    stopped_ = false;
    paused_ = false;
    controls_ = {.Play = false, .Pause = true, .Stop = true, .Snapshot = true, .SeekBar = true};
}

// Stop and SeekBar keep whatever state they had.
void TPreviewState::Resumed() {
    paused_ = false;
    stopped_ = false;
    controls_.Pause = true;
    controls_.Snapshot = true;
    controls_.Play = false;
}

void TPreviewState::PausedByUser() {
    if (paused_) return;
    paused_ = true;
    stopped_ = false;
    controls_.Play = true;
    controls_.Stop = true;
    controls_.Snapshot = true;
    controls_.Pause = false;
}

// Returns true only for the call that actually stops, so a second call reports false.
bool TPreviewState::StoppedByUser() {
    if (stopped_) return false;
    Ended();
    return true;
}

void TPreviewState::Ended() {
    stopped_ = true;
    paused_ = false;
    controls_ = {};
}

std::string DurationText(std::int64_t duration) {
    // Divided by 1e6 into seconds, then rounded: 2 500 000 gives 2 and 3 500 000 gives 4.
    return TimeTextSec(std::llrint(static_cast<double>(duration) / 1e6));
}

std::vector<std::string> OpenedFileLines(const std::string& description, std::int64_t duration,
                                         int frameWidth, int frameHeight) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Example: "a\r\nb\n" gives "a" and "b". A trailing newline adds no empty line, and an empty
    // description leaves only the duration line.
    while (start < description.size()) {
        std::size_t end = description.find('\n', start);
        if (end == std::string::npos) end = description.size();
        std::string line = description.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    lines.push_back(FormatText("duration: %f, frame size: %dx%d", static_cast<double>(duration) / 1e6,
                               frameWidth, frameHeight));
    return lines;
}

int StoredVolume(const TIniFile& settings) {
    const int volume = settings.ReadInteger(settings::Section, settings::Volume, 0);
    // Example: 200 gives 64, while a missing key gives 0.
    return volume < 0 || volume > 128 ? 64 : volume;
}

}  // namespace zarvex
