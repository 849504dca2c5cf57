#pragma once

// The flash-and-beep pattern (test_media.h) read back from any file with the libraries' demuxers and
// decoders, the way a player meets it: pictures at their presentation times, sound at the time of
// its decoded frames (the decoder has skipped what the container marks as priming).
//
//   const TSyncMarks marks = ReadSyncMarks(path);
//   marks.Flashes[i] - marks.FirstPicture   // when flash i shows, seconds from the first picture
//   marks.Beeps[i] - marks.Flashes[i]       // sound against picture; positive: the sound lags
//
// Failures throw std::runtime_error naming the file.

#include <string>
#include <vector>

namespace zarvex::testmedia {

struct TSyncMarks {
    bool HasVideo = false;
    bool HasAudio = false;
    double FirstPicture = 0;      // presentation time of the first picture, seconds
    double FirstSound = 0;        // time of the first decoded sample, seconds
    double FramePeriod = 0;       // seconds per picture, from the stream's frame rate
    std::vector<double> Flashes;  // times of the pictures where black turns white
    std::vector<double> Beeps;    // times of the samples where silence turns into the beep

    // Beep minus flash of each pair, seconds; as many as both lists have.
    std::vector<double> Offsets() const;
};

TSyncMarks ReadSyncMarks(const std::string& path);

}  // namespace zarvex::testmedia
