#pragma once

// The player's enumerations and event handler types.

#include <cstdint>
#include <functional>

namespace zarvex {

class TCustomPlayer;
class TBgrImage;

// psStep is never reported.
enum TPlayState : int { psPlay, psPause, psResume, psStep, psStop, psEnd };

// Sound output preference. On Linux: no preference, the sound server ("pulseaudio"), the sound
// card directly ("alsa"); an SDL_AUDIODRIVER set in the environment wins over it.
enum TAudioDriver : int { adDefault, adDirectSound, adWaveOut };

// Kept for the callers that set it; pictures go to our own video surface, never through SDL.
enum TVideoDriver : int { vdDefault, vdDirectDraw, vdGDI };

// Mixing volume, 0..128 (128 is full level).
using TAudioVolume = std::uint8_t;
inline constexpr int kMaxAudioVolume = 128;

// How the pictures of a file fared, for measurements.
struct TPlaybackStatistics {
    int Shown = 0;    // pictures shown
    int Dropped = 0;  // decoded and queued, but late and never shown
    int Skipped = 0;  // left out by the video thread to thin decoding
    // The largest distance, in seconds, between a picture's time stamp and the sound clock when it
    // was shown, seeks left out.
    double LargestAvDifference = 0;
};

// Once inside Open, after the file opened and before playback starts. The two screen sizes are the
// player's own ScreenWidth and ScreenHeight, which the handler may change.
using TFileOpenEvent = std::function<void(TCustomPlayer& sender, std::int64_t duration, int frameWidth,
                                          int frameHeight, int& screenWidth, int& screenHeight)>;
// Every picture queued for display, on the video thread, when Hook is set: the picture at the size
// it was decoded, which the handler may paint on. A handler that throws leaves the picture as it
// was (the exception is logged).
using THookEvent = std::function<void(TCustomPlayer& sender, TBgrImage& bitmap, std::int64_t pts)>;
// Microseconds from the file's start.
using TPositionEvent = std::function<void(TCustomPlayer& sender, std::int64_t pts)>;
// psEnd of a file with sound only comes again at every refresh while the file stays at its end:
// handle it so that a repeat changes nothing.
using TPlayStateEvent = std::function<void(TCustomPlayer& sender, TPlayState state)>;

}  // namespace zarvex
