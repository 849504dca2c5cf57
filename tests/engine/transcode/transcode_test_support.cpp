/*
 * Writes the media files shared by the transcode suites and gives small helpers over a
 * TCustomFFmpeg task. Media keeps one TSharedMedia in a function-local static, made on first use
 * after the engine libraries are loaded. ApplyAll feeds option pairs to the task in order,
 * StreamKinds lists an output's stream types, and LastOutput returns the most recently added
 * output.
 */
#include "transcode_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/services/ff_logger.h"
#include "media_reading.h"

namespace zarvex::test {

TSharedMedia::TSharedMedia() {
    // The libraries must be loaded before any clip is written.
    testmedia::LoadEngineLibraries();
    Bars = testmedia::MakeBarsAndTone(Folder.Path("bars.mp4"));
    testmedia::TMediaDescription shortBars = testmedia::BarsAndToneDescription();
    shortBars.Seconds = 1.0;
    ShortBars = testmedia::MakeMedia(shortBars, Folder.Path("short.mkv"));
    Tone = testmedia::MakeAudioOnly(Folder.Path("tone.wav"));
    CoverMp3 = testmedia::MakeMp3WithCover(Folder.Path("cover.mp3"));
    TwoPrograms = testmedia::MakeTwoProgramTs(Folder.Path("programs.ts"));
    testmedia::TMediaDescription wide = testmedia::BarsAndToneDescription();
    // Sample aspect numerator 2 gives the 2:1 pixels of WideSamples.
    wide.Video->SampleAspectNum = 2;
    wide.Audio[0].SampleRate = 48000;
    wide.Audio[0].Channels = 2;
    WideSamples = testmedia::MakeMedia(wide, Folder.Path("wide.mkv"));
    testmedia::TMediaDescription raw = testmedia::VideoOnlyDescription();
    raw.Format = "m4v";
    RawVideo = testmedia::MakeMedia(raw, Folder.Path("raw.m4v"));
    Text = testmedia::MakeTextFile(Folder.Path("not_video.avi"));
}

// Made on first use, removed when the program ends.
const TSharedMedia& Media() {
    static const TSharedMedia media;
    return media;
}

void ApplyAll(TCustomFFmpeg& task, const std::vector<std::pair<std::string, std::string>>& options) {
    // Pairs are applied one by one in the given order; a repeated name is simply applied again.
    for (const auto& [name, value] : options)
        task.Options().Apply(name, value);
}

std::string StreamKinds(const TOutputFile& file) {
    std::string kinds;
    for (const TOutputStream& slot : file.Streams) {
        if (!kinds.empty()) kinds += ",";
        // Types are joined with commas, such as "video,audio".
        kinds += av_get_media_type_string(slot.Stream->codecpar->codec_type);
    }
    return kinds;
}

const TOutputFile& LastOutput(const TCustomFFmpeg& task) {
    // An empty list throws instead of calling back() on it.
    if (task.Outputs().empty()) throw std::logic_error("the task has no output file");
    return *task.Outputs().back();
}

}  // namespace zarvex::test
