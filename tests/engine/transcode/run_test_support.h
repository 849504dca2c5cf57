#pragma once

// Helpers of the run tests: the clips they convert (made once per program), and what a converted
// file holds, read back with the libraries.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "media_reading.h"
#include "transcode_test_support.h"

namespace zarvex::test {

struct TRunMedia {
    TRunMedia();

    testmedia::TTempFolder Folder;
    std::string Bars;       // 2 s, 320x240 at 25 fps, tone; MP4
    std::string Wide;       // 1 s, 640x360 at 25 fps, tone; MP4
    std::string Jump;       // MPEG-TS, 2 s whose time stamps jump 20 s after the first second
    std::string Slow;       // 2 s, 320x240 at 2.5 fps, no sound; AVI
    std::string Long;       // 16 s, 160x120 at 5 fps, no sound; Matroska
    std::string SizeSwap;   // MPEG-4 elementary stream: 1 s at 320x240, then 1 s at 160x120
    std::string Truncated;  // bars and tone in Matroska, cut to half its size
};
const TRunMedia& RunMedia();

// The video and audio of a file as the libraries read it.
struct TFileSummary {
    std::string VideoCodec;  // decoder name; empty: no video
    int Width = 0;
    int Height = 0;
    int VideoFrames = 0;      // packets of the first video stream
    double VideoSeconds = 0;  // end of the last video packet
    double FirstVideoTime = 0;
    std::string AudioCodec;
    int AudioStreams = 0;
    int VideoStreams = 0;
};
TFileSummary Summarize(const std::string& path);

using testmedia::DecodePictures;
using testmedia::Near;
using testmedia::TPicture;

// Runs the task; "" when it succeeded, else the failure text.
std::string RunTask(TCustomFFmpeg& task);

// A task with the input opened, options applied after it, and the output created.
struct TTaskSetup {
    std::string Input;
    std::vector<std::pair<std::string, std::string>> Options;
    std::string Output;
};
void Prepare(TCustomFFmpeg& task, const TTaskSetup& setup);

}  // namespace zarvex::test
