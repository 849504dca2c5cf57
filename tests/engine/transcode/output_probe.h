#pragma once

// A converted file read back with the libraries: what its first video and audio streams hold, how
// long they last, and the stored audio itself.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zarvex::test {

struct TProbedFile {
    std::string VideoCodec;  // codec name; empty: no video
    int Width = 0;
    int Height = 0;
    double FrameRate = 0;  // frames per second the stream declares
    int VideoFrames = 0;   // packets of the first video stream
    std::string AudioCodec;
    int SampleRate = 0;
    int Channels = 0;
    int AudioFrameSize = 0;         // samples per coded frame; 0 when not fixed
    std::int64_t AudioSamples = 0;  // per channel, as decoded (skipped priming samples not counted)

    double VideoSeconds() const { return FrameRate > 0 ? VideoFrames / FrameRate : 0; }
    double AudioSeconds() const {
        return SampleRate > 0 ? static_cast<double>(AudioSamples) / SampleRate : 0;
    }
};
TProbedFile ProbeBack(const std::string& path);

// The first audio stream's packets as stored (for PCM codecs: the samples), and where they start.
struct TStoredAudio {
    double FirstSeconds = 0;  // time stamp of the first packet
    std::vector<std::int16_t> Samples;
};
TStoredAudio ReadPcm16(const std::string& path);

// Start and duration (seconds) of every packet of the first subtitle stream.
std::vector<std::pair<double, double>> ReadSubtitleTimes(const std::string& path);

}  // namespace zarvex::test
