#pragma once

// What the file information window shows of a source: its name and length, the container and
// first video stream, and the first audio stream. Qt-free.
//
//   std::string error;
//   const TFileInfoTexts texts = ReadFileInfo(engine, "/m/clip.avi", error);
//   // texts.FrameRate == "25", texts.AudioFormat == "mp3"

#include <cstdint>
#include <string>

namespace zarvex {

class TCustomVIrozaVOR;
struct TVideoStreamInfo;

struct TFileInfoTexts {
    std::string SourceName;  // "File Name:", shortened
    std::string FileLength;  // "Duration:", "83.500 Second"
    // The "Video" group; all empty for a file without video.
    std::string Format;  // the container's short name
    std::string Resolution;
    std::string BitRate;     // bits per second; empty when the file does not say
    std::string FrameRate;   // frames per second as the file's description gives them ("29.97")
    std::string TotalFrame;  // the frames the container counts, else duration x rate
    // The "Audio" group; all empty for a file without sound.
    std::string AudioFormat;  // the codec's short name ("mp3")
    std::string AudioBitRate;
    std::string SampleRate;
    std::string Channel;
    bool operator==(const TFileInfoTexts&) const = default;
};

// The row the window describes: the selected one, or the first when none is selected; -1 when
// the list is empty.
int FileInfoRow(int rowCount, int selectedRow);

// "s.mmm Second" of a duration in microseconds; empty when it is unknown (negative).
std::string FileInfoDuration(std::int64_t microseconds);
std::string FrameRateText(const TVideoStreamInfo& video);
// fileDuration stands in, in microseconds, when the stream does not know its own.
std::string TotalFrameText(const TVideoStreamInfo& video, std::int64_t fileDuration);

// Opens the source with the window's own engine: its task list then holds the file's one task
// (ClearTasks when the window closes) and its own probe keeps the file open until the next read.
// A file that does not open gives empty texts and the engine's or probe's reason in error.
TFileInfoTexts ReadFileInfo(TCustomVIrozaVOR& engine, const std::string& sourceFile, std::string& error);

}  // namespace zarvex
