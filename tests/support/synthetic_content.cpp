/*
 * Makes the pictures and sounds that the test encoder writes: colour bars that shift each second,
 * optional grain per picture, and white flashes with matching beeps. Pictures are painted into
 * RGB24 frames for the caller to convert. Sound is computed as one value per sample from the
 * absolute sample number and stored in the audio frame's own sample format. DuringFlash decides
 * both the white pictures and the beep samples, so each flash and its beep start at the same time.
 */
#include "synthetic_content.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "test_media.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace zarvex::testmedia {

namespace {

constexpr TRgb kBarColours[BarCount] = {
    {255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
    {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0},
};

constexpr double kToneAmplitude = 0.5;

// Stores one sample value (-1..1) at the given slot of a buffer of the given packed format.
void StoreSample(AVSampleFormat packed, std::uint8_t* buffer, int slot, double value) {
    switch (packed) {
        case AV_SAMPLE_FMT_U8:
            // Unsigned 8-bit centres on 128: 0.5 stores 128 + 63.5, rounded to 192.
            buffer[slot] = static_cast<std::uint8_t>(std::lround(128 + value * 127));
            break;
        case AV_SAMPLE_FMT_S16:
            // A value of 0.5 stores lround(16383.5) = 16384.
            reinterpret_cast<std::int16_t*>(buffer)[slot] =
                static_cast<std::int16_t>(std::lround(value * 32767));
            break;
        case AV_SAMPLE_FMT_S32:
            reinterpret_cast<std::int32_t*>(buffer)[slot] =
                static_cast<std::int32_t>(std::lround(value * 2147483647.0));
            break;
        case AV_SAMPLE_FMT_FLT:
            reinterpret_cast<float*>(buffer)[slot] = static_cast<float>(value);
            break;
        case AV_SAMPLE_FMT_DBL:
            reinterpret_cast<double*>(buffer)[slot] = value;
            break;
        // Only these five packed formats are handled; FillSamples maps planar formats to them
        // before calling.
        default:
            throw std::runtime_error(std::string("tone: unsupported sample format ") +
                                     av_get_sample_fmt_name(packed));
    }
}

}  // namespace

TRgb BarColour(int bar, int second) {
    // Each second moves every bar one step through the colours, so bar 0 shows colour 0 at second
    // 0 and colour 1 at second 1.
    return kBarColours[(bar + second) % BarCount];
}

void DrawBars(AVFrame* rgbFrame, int second) {
    for (int y = 0; y < rgbFrame->height; ++y) {
        std::uint8_t* row = rgbFrame->data[0] + static_cast<std::ptrdiff_t>(y) * rgbFrame->linesize[0];
        for (int x = 0; x < rgbFrame->width; ++x) {
            // x * BarCount / width splits the columns into bands whose widths differ by at most
            // one pixel.
            const TRgb colour = BarColour(x * BarCount / rgbFrame->width, second);
            row[3 * x] = colour.R;
            row[3 * x + 1] = colour.G;
            row[3 * x + 2] = colour.B;
        }
    }
}

void AddGrain(AVFrame* rgbFrame, std::int64_t picture) {
    // A small linear congruential generator: the same grain on every run.
    std::uint32_t state = static_cast<std::uint32_t>(picture) * 2654435761u + 1u;
    for (int y = 0; y < rgbFrame->height; ++y) {
        std::uint8_t* row = rgbFrame->data[0] + static_cast<std::ptrdiff_t>(y) * rgbFrame->linesize[0];
        // Covers width * 3 bytes per row, leaving the line padding after them untouched.
        for (int x = 0; x < rgbFrame->width * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top 6 bits give 0..63, so each byte moves by -32..31 before clamping to 0..255.
            const int value = row[x] + static_cast<int>(state >> 26) - 32;
            row[x] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }
}

namespace {

bool DuringFlash(double seconds) {
    // Each interval is half-open: a flash starting at 1.0 covers times from 1.0 up to, but not
    // including, 1.0 + FlashLength.
    for (const double start : FlashSeconds)
        if (seconds >= start && seconds < start + FlashLength) return true;
    return false;
}

// Stores valueAt(t) for every sample of the frame, t in seconds from sample 0, on every channel.
template <typename TValueAt>
void FillSamples(AVFrame* frame, std::int64_t firstSample, int sampleRate, TValueAt valueAt) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const AVSampleFormat packed = av_get_packed_sample_fmt(format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int channels = frame->ch_layout.nb_channels;
    for (int i = 0; i < frame->nb_samples; ++i) {
        // Time comes from the absolute sample number, so a sine continues without a jump from one
        // frame into the next.
        const double value = valueAt(static_cast<double>(firstSample + i) / sampleRate);
        for (int c = 0; c < channels; ++c) {
            if (planar) {
                StoreSample(packed, frame->extended_data[c], i, value);
            } else {
                // Packed audio interleaves channels: sample i of channel c in a stereo frame is
                // slot 2i + c.
                StoreSample(packed, frame->data[0], i * channels + c, value);
            }
        }
    }
}

}  // namespace

void DrawFlash(AVFrame* rgbFrame, double seconds) {
    const std::uint8_t level = DuringFlash(seconds) ? 255 : 0;
    for (int y = 0; y < rgbFrame->height; ++y)
        std::memset(rgbFrame->data[0] + static_cast<std::ptrdiff_t>(y) * rgbFrame->linesize[0], level,
                    static_cast<std::size_t>(rgbFrame->width) * 3);
}

void FillTone(AVFrame* frame, std::int64_t firstSample, int sampleRate, double toneHz) {
    FillSamples(frame, firstSample, sampleRate,
                [toneHz](double t) { return kToneAmplitude * std::sin(2 * std::numbers::pi * toneHz * t); });
}

void FillBeeps(AVFrame* frame, std::int64_t firstSample, int sampleRate) {
    FillSamples(frame, firstSample, sampleRate, [](double t) {
        return DuringFlash(t) ? kToneAmplitude * std::sin(2 * std::numbers::pi * BeepHz * t) : 0.0;
    });
}

}  // namespace zarvex::testmedia
