#pragma once

// Helpers of the player tests: the clips they play and a recorder of the player's events.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "media_reading.h"
#include "player/ro_vivera.h"
#include "test_main_thread.h"
#include "test_media.h"

namespace zarvex::test {

// Clips written once per test program; the player's libraries are loaded with them.
struct TPlayerMedia {
    TPlayerMedia();

    testmedia::TTempFolder Folder;
    std::string Tone;        // 2 s of 440 Hz at 44.1 kHz mono, WAV
    std::string ShortTone;   // the same for 0.6 s
    std::string Surround;    // 0.5 s of the tone on 6 channels, WAV
    std::string Bars;        // 1 s of 320x240 bars at 25 fps with the tone, MP4
    std::string LongBars;    // the same for 2 s (a key frame each second)
    std::string Silent;      // 1 s of the bars without sound, MP4
    std::string Anamorphic;  // 1 s of 720x576 bars with 16:15 pixels (4:3) and the tone, MP4
    std::string Odd;         // 1 s of 321x241 bars without sound, Motion JPEG in AVI
    std::string Captioned;   // 1 s of the bars with a white box subtitle from 0.2 to 0.8 s, Matroska
    std::string TwoAudio;    // bars and two tones (stream 1: 440 Hz, stream 2: 880 Hz), Matroska
    std::string Cover;       // MP3 with a cover picture
    std::string Subtitles;   // SubRip only
    std::string Text;        // plain text named like a video
    std::string Cut;         // 2 s of bars and tone in AVI, cut after half of its bytes
};
const TPlayerMedia& Media();

using TClock = std::chrono::steady_clock;

// What a player reported, in arrival order.
class TPlayerRecorder {
public:
    struct TPosition {
        std::int64_t Pts;
        TClock::time_point At;
    };
    struct TFileOpen {
        std::int64_t Duration;
        int Width;
        int Height;
    };

    explicit TPlayerRecorder(TCustomPlayer& player);
    ~TPlayerRecorder();
    TPlayerRecorder(const TPlayerRecorder&) = delete;
    TPlayerRecorder& operator=(const TPlayerRecorder&) = delete;

    // The player is going away on its own: leave it alone.
    void Detach() { player_ = nullptr; }

    std::vector<TPlayState> States() const;
    std::vector<TPosition> Positions() const;
    std::vector<TFileOpen> FileOpens() const;
    // Every event so far (file opens, positions and states).
    int Count() const;
    // Waits for the state to have been reported count times, pumping main when given; false after
    // the guard time (a hang, not a timing check).
    bool WaitForState(TPlayState state, TTestMainThread* main = nullptr, int count = 1) const;
    bool WaitForPositions(int count, TTestMainThread* main = nullptr) const;
    bool WaitFor(const std::function<bool()>& done, TTestMainThread* main) const;

private:
    void Note(const std::function<void()>& change);

    TCustomPlayer* player_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::vector<TPlayState> states_;
    std::vector<TPosition> positions_;
    std::vector<TFileOpen> fileOpens_;
};

// The signed 16-bit samples of a file written by SDL's disk driver.
std::vector<std::int16_t> ReadRawSamples(const std::string& path);
int Peak(const std::vector<std::int16_t>& samples);

// Sets an environment variable for the scope's life and restores the earlier value.
class TEnvironmentScope {
public:
    TEnvironmentScope(const char* name, const std::string& value);
    ~TEnvironmentScope();
    TEnvironmentScope(const TEnvironmentScope&) = delete;
    TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string earlier_;
};

}  // namespace zarvex::test
