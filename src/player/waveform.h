#pragma once

// The waveform shown for files with sound and no picture: the audio callback keeps the latest
// samples in a ring, the play thread finds a steady starting point in it and draws one band per
// channel. Drawn here without Qt, straight into the 32-bit picture the surface shows, so the
// engine stays free of Qt and every surface gets the same pixels.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "player/video_surface.h"

namespace zarvex {

// The latest decoded samples (interleaved, signed 16-bit), 131,072 of them; the audio callback
// appends while the ring is enabled, the play thread copies.
class TSampleRing {
public:
    static constexpr int kSize = 131'072;

    TSampleRing() : samples_(kSize) {}

    void Enable() { enabled_ = true; }
    bool Enabled() const { return enabled_; }

    void Append(const std::int16_t* samples, int count);

    struct TSnapshot {
        std::vector<std::int16_t> Samples;
        int WriteIndex = 0;
    };
    TSnapshot Snapshot() const;

private:
    std::atomic<bool> enabled_{false};
    mutable std::mutex lock_;
    std::vector<std::int16_t> samples_;
    int writeIndex_ = 0;
};

// x modulo size, never negative.
inline int WrapIndex(std::int64_t x, int size) {
    return static_cast<int>(((x % size) + size) % size);
}

// How many sample frames back from the ring's newest sample the sound now playing lies: the frames
// still waiting in the current output buffer, less those the device has played since its last
// callback (secondsSinceCallback < 0: no callback yet), plus two widths of the display, and at
// least one width.
int WaveformDelay(int bytesLeft, int channels, double secondsSinceCallback, int sampleRate, int width);

// The index the drawing starts at: delay frames back from the write index, moved back (by up to
// 1,000 samples, whole frames) to where the wave falls most steeply through a zero crossing, so
// that a steady tone stands still. Indexes wrap around the ring.
int WaveformStart(const std::vector<std::int16_t>& ring, int writeIndex, int delay, int channels);

// Paints the waveform in white onto a black picture: each channel a band of equal height with a
// bar per column from its centre line (up for negative samples, down for positive), one sample
// frame per column, and lines between the bands. Nothing is drawn for a picture without pixels, no
// channels, or bands less than a pixel high.
void DrawWaveform(const std::vector<std::int16_t>& ring, int start, int channels, TSurfacePicture& picture);

}  // namespace zarvex
