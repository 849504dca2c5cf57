#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ff_ptr.h"
#include "player/audio_decoder.h"
#include "player/sound_settings.h"
#include "player/waveform.h"

namespace zarvex {

class TPacketQueue;

// One open file's sound: SDL's audio started for it, a device at the decoder's rate and 1 or 2
// channels, and the callback that decodes from the audio queue and mixes into SDL's buffer. The
// callback never waits: with nothing decoded it plays silence. The audio clock follows what the
// device has taken.
class TAudioOutput {
public:
    // Everything the callback reads; all of it outlives the output.
    struct TSources {
        AVCodecContext* Decoder = nullptr;
        AVRational TimeBase{1, 1};
        TPacketQueue* Queue = nullptr;
        const std::atomic<bool>* Paused = nullptr;
        // Plays silence and keeps the clock while set, as while paused.
        const std::atomic<bool>* Held = nullptr;
        const TSoundSettings* Sound = nullptr;
        // Keeps each decoded chunk while it is enabled (the waveform is shown); nullptr: none.
        TSampleRing* Samples = nullptr;
        const void* LogSender = nullptr;
    };

    static constexpr int kDeviceSamples = 1024;

    // Starts SDL's audio and opens the device, paused; the device's channel count is the decoder's
    // when it is 1 or 2, else 2 (more channels are mixed down). startSeconds: the clock until the
    // first sound. Throws nothing: check Error().
    TAudioOutput(const TSources& sources, const std::string& driverName, double startSeconds);
    ~TAudioOutput() { Close(); }
    TAudioOutput(const TAudioOutput&) = delete;
    TAudioOutput& operator=(const TAudioOutput&) = delete;

    // Empty when the device is open, else "SDL_OpenAudio() failed: " + SDL's reason.
    const std::string& Error() const { return error_; }
    // Lets the callback run.
    void Start();
    // Closes the device (after the callback has returned) and SDL's audio; the clock stays readable.
    void Close();

    // Seconds on the stream's time line of the sound the device is taking now.
    double Clock() const { return clock_; }
    // Bytes of decoded sound not yet handed to the device.
    int BytesLeft() const { return bytesLeft_; }
    // Seconds on the monotonic system clock of the callback's latest start; below 0 before it ran.
    double LastCallback() const { return lastCallback_; }
    // The device has been given all the sound decoded so far and now plays silence.
    bool PlayedOut() const { return playedOut_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return obtained_.freq; }
    // SDL's buffer, bytes.
    int DeviceBufferBytes() const { return static_cast<int>(obtained_.size); }

private:
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    TSources sources_;
    int channels_ = 0;
    SDL_AudioSpec obtained_{};
    std::string error_;
    std::optional<TAudioDecoder> decoder_;
    // Owned by the callback once the device runs.
    const std::uint8_t* current_ = nullptr;
    int currentBytes_ = 0;
    int currentIndex_ = 0;
    bool currentIsSound_ = false;
    double endClock_ = 0;  // seconds at the end of the last decoded chunk
    // Read by the other threads.
    std::atomic<double> clock_{0};
    std::atomic<int> bytesLeft_{0};
    std::atomic<double> lastCallback_{-1};
    std::atomic<bool> playedOut_{false};
    // Declared last: the device closes first, then SDL's audio.
    std::unique_ptr<TSdlAudioSubsystem> subsystem_;
    std::unique_ptr<TSdlAudioDevice> device_;
};

}  // namespace zarvex
