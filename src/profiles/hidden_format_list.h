#pragma once

#include <array>
#include <string_view>

namespace zarvex {

// The main window's invisible audio format list; only its position is kept ("OutPutFormat").
inline constexpr std::array<std::string_view, 6> HiddenFormatCaptions = {
    "WAV - Waveform Audio (*.wav)",   "WMA - Windows Meida Audio (*.wma)", "M4A MPEG-4 Audio (*.m4a)",
    "MP3 MPEG Layer-3 Audio (*.mp3)", "AAC Advenced Audio Codec (*.aac)",  "OGG Vorbis Audio Codec (*.ogg)",
};

}  // namespace zarvex
