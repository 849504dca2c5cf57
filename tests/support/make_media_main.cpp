// zarvex-test-media [--tiny] FOLDER: writes the generator's kinds of clip into FOLDER (which must
// exist), one file per container and codec family, for tools that start from real files (the media
// sweep; with --tiny, a few frames at 64x48 for the probe fuzzer's seeds). Prints the files written,
// one a line.
#include <cstdio>
#include <exception>
#include <string>

#include "test_media.h"

namespace {

using namespace zarvex::testmedia;

// Short clips keep every later step fast; the kinds cover each demuxer and decoder the tests use.
void WriteAll(const std::string& folder, bool tiny) {
    const auto path = [&](const char* name) { return folder + "/" + name; };
    const auto shortened = [tiny](TMediaDescription media) {
        media.Seconds = tiny ? 0.2 : 0.5;
        if (tiny && media.Video) {
            media.Video->Width = 64;
            media.Video->Height = 48;
        }
        for (TAudioDescription& audio : media.Audio)
            if (tiny) audio.SampleRate = 16000;
        return media;
    };
    const auto print = [](const std::string& file) { std::printf("%s\n", file.c_str()); };

    for (const char* name : {"bars.mp4", "bars.avi", "bars.ts", "bars.mkv", "bars.mov"})
        print(MakeMedia(shortened(BarsAndToneDescription()), path(name)));
    // FLV takes its own video codec, and sound at 44100 Hz or a half or quarter of it.
    TMediaDescription flv = shortened(BarsAndToneDescription());
    flv.Video->Codec = "flv";
    flv.Audio[0].SampleRate = 22050;
    print(MakeMedia(flv, path("bars.flv")));
    print(MakeMedia(shortened(AudioOnlyDescription()), path("tone.wav")));
    print(MakeMedia(shortened(AudioOnlyDescription()), path("tone.mp3")));
    TMediaDescription odd = shortened(VideoOnlyDescription());
    odd.Video->Width = tiny ? 33 : 321;
    odd.Video->Height = tiny ? 25 : 241;
    odd.Video->Codec = "ffv1";
    print(MakeMedia(odd, path("odd.mkv")));
    if (tiny) return;
    print(MakeMp3WithCover(path("cover.mp3")));
    print(MakeTwoProgramTs(path("programs.ts")));
    print(MakeTimeStampJump(path("jump.ts")));
    print(MakeTruncated(path("truncated.avi")));
}

}  // namespace

int main(int argc, char** argv) {
    const bool tiny = argc == 3 && std::string(argv[1]) == "--tiny";
    if (argc != 2 && !tiny) {
        std::fprintf(stderr, "usage: zarvex-test-media [--tiny] FOLDER\n");
        return 2;
    }
    try {
        WriteAll(argv[argc - 1], tiny);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zarvex-test-media: %s\n", failure.what());
        return 1;
    }
    return 0;
}
