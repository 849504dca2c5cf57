// Converts one file with the transcoder and prints the wall time it took.
//
//   zarvex_transcode_bench INPUT OUTPUT [name=value ...]
//
// The options are applied after the input is opened, as the job builder does.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/services/ffmpeg_exception.h"
#include "engine/services/ffmpeg_loader.h"
#include "engine/transcode/custom_ffmpeg.h"

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT [name=value ...]\n", argv[0]);
        return 2;
    }
    using TClock = std::chrono::steady_clock;
    const TClock::time_point start = TClock::now();
    try {
        if (!zarvex::TFFmpegLoader::Instance().Load(zarvex::EngineLibraries()))
            throw zarvex::FFmpegException(zarvex::TFFmpegLoader::Instance().LastError());
        zarvex::TCustomFFmpeg task;
        if (!task.OpenInput(argv[1])) throw zarvex::FFmpegException(task.LastError());
        for (int i = 3; i < argc; ++i) {
            const std::string option = argv[i];
            const std::size_t equals = option.find('=');
            task.Options().Apply(option.substr(0, equals),
                                 equals == std::string::npos ? "" : option.substr(equals + 1));
        }
        if (task.CreateOutput(argv[2], false) < 0) throw zarvex::FFmpegException(task.LastError());
        task.Transcode();
    } catch (const zarvex::FFmpegException& error) {
        std::fprintf(stderr, "failed: %s\n", error.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    std::printf("%.2f\n", seconds);
    return 0;
}
