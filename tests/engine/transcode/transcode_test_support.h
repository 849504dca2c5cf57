#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/ffmpeg_exception.h"
#include "engine/services/log_level.h"
#include "engine/transcode/custom_ffmpeg.h"
#include "log_capture.h"
#include "refusal.h"
#include "test_media.h"

namespace zarvex::test {

// Files every suite of this program reads, written once for the whole program.
struct TSharedMedia {
    TSharedMedia();

    testmedia::TTempFolder Folder;
    std::string Bars;         // 2 s, 320x240 at 25 fps, 44.1 kHz mono tone; MP4
    std::string ShortBars;    // the same for 1 s; Matroska
    std::string Tone;         // 2 s of tone; WAV
    std::string CoverMp3;     // tone with cover art
    std::string TwoPrograms;  // MPEG-TS: program 1 video and audio, program 2 audio
    std::string WideSamples;  // 320x240 with sample aspect 2:1, 48 kHz stereo; Matroska
    std::string RawVideo;     // MPEG-4 elementary stream: no container durations
    std::string Text;         // a text file named .avi
};
const TSharedMedia& Media();

// Applies name=value pairs in order.
void ApplyAll(TCustomFFmpeg& task, const std::vector<std::pair<std::string, std::string>>& options);

// The codec types of an output file's streams, e.g. "video,audio".
std::string StreamKinds(const TOutputFile& file);

// The stream slots of the last output file.
const TOutputFile& LastOutput(const TCustomFFmpeg& task);

}  // namespace zarvex::test
