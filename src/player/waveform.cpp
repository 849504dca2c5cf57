/*
 * Keeps the audio callback's newest samples in a fixed ring and turns a copy of it into the
 * waveform picture. WaveformDelay says how many frames back from the newest sample the audible
 * sound lies, WaveformStart turns that into a ring index on a falling zero crossing, and
 * DrawWaveform paints from that index. The ring's lock is held only while appending or copying, so
 * the drawing works on a private snapshot.
 */
#include "player/waveform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "player/surface_picture.h"

namespace zarvex {

namespace {

// How far back the trigger search looks, in samples.
constexpr int kTriggerSearch = 1000;

}  // namespace

void TSampleRing::Append(const std::int16_t* samples, int count) {
    std::lock_guard guard(lock_);
    // Only the newest kSize samples can be kept.
    if (count > kSize) {
        samples += count - kSize;
        count = kSize;
    }
    while (count > 0) {
        // For example, with the write index at 131,000 and 200 samples, 72 go to the end and 128
        // to the start, leaving the index at 128.
        const int run = std::min(count, kSize - writeIndex_);
        std::memcpy(samples_.data() + writeIndex_, samples, static_cast<std::size_t>(run) * sizeof *samples);
        writeIndex_ = (writeIndex_ + run) % kSize;
        samples += run;
        count -= run;
    }
}

TSampleRing::TSnapshot TSampleRing::Snapshot() const {
    std::lock_guard guard(lock_);
    // The whole ring is copied under the lock, with the write index that matches it.
    return {samples_, writeIndex_};
}

int WaveformDelay(int bytesLeft, int channels, double secondsSinceCallback, int sampleRate, int width) {
    // Each frame is two bytes per channel: 8,192 bytes of stereo are 2,048 frames.
    double delay = channels > 0 ? bytesLeft / (2.0 * channels) : 0.0;
    if (secondsSinceCallback >= 0) delay -= secondsSinceCallback * sampleRate;
    // Worked through: 2,048 frames, less 0.01 s at 48,000 Hz (480), plus 2 × 640 gives 2,848,
    // which is above the 640 minimum.
    delay += 2.0 * width;
    return std::max(static_cast<int>(delay), width);
}

int WaveformStart(const std::vector<std::int16_t>& ring, int writeIndex, int delay, int channels) {
    const int size = static_cast<int>(ring.size());
    if (size == 0 || channels <= 0) return 0;
    // Counted in 64 bits so that delay times channels cannot overflow before wrapping.
    const int start =
        WrapIndex(static_cast<std::int64_t>(writeIndex) - static_cast<std::int64_t>(delay) * channels, size);
    int best = start;
    int bestScore = INT_MIN;
    // Steps of whole frames keep every candidate on the same channel.
    for (int i = 0; i < kTriggerSearch; i += channels) {
        const int index = WrapIndex(static_cast<std::int64_t>(start) - i, size);
        const auto at = [&](int frames) {
            return static_cast<int>(ring[WrapIndex(index + frames * channels, size)]);
        };
        const int score = at(0) - at(9);
        const bool crossing = (at(4) < 0) != (at(5) < 0);
        // With strict greater, ties keep the candidate nearest the start; without any crossing,
        // the start itself is used.
        if (crossing && score > bestScore) {
            bestScore = score;
            best = index;
        }
    }
    return best;
}

void DrawWaveform(const std::vector<std::int16_t>& ring, int start, int channels, TSurfacePicture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0 || channels <= 0) return;
    const int band = picture.Height / channels;
    const int size = static_cast<int>(ring.size());
    if (band <= 0 || size == 0) return;
    // At most 9/20 of the band each way keeps bars inside it: with a band of 100, scale is 45 and
    // a sample of −32,768 gives a bar 45 rows above the centre.
    const int scale = band * 9 / 20;
    for (int channel = 0; channel < channels; ++channel) {
        const int centre = channel * band + band / 2;
        // Adding the channel picks that channel's sample out of the interleaved frame.
        int index = WrapIndex(static_cast<std::int64_t>(start) + channel, size);
        for (int x = 0; x < picture.Width; ++x) {
            int length = (ring[index] * scale) >> 15;
            int top = centre;
            if (length < 0) {
                length = -length;
                top = centre - length;
            }
            for (int y = top; y < top + length && y < picture.Height; ++y)
                PictureRow(picture, y)[x] = kSurfaceWhite;
            index = WrapIndex(static_cast<std::int64_t>(index) + channels, size);
        }
    }
    // A separating line at the top of each band but the first.
    for (int channel = 1; channel < channels; ++channel)
        std::fill_n(PictureRow(picture, channel * band), picture.Width, kSurfaceWhite);
}

}  // namespace zarvex
