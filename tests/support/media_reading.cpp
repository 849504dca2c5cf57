#include "media_reading.h"

#include <stdexcept>

#include "engine/services/ffmpeg_loader.h"

namespace zarvex::testmedia {

void LoadEngineLibraries() {
    if (!TFFmpegLoader::Instance().Load(EngineLibraries()))
        throw std::runtime_error(TFFmpegLoader::Instance().LastError());
}

AVFormatInputPtr OpenForReading(const std::string& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path);
    AVFormatInputPtr input(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) throw std::runtime_error("cannot analyse " + path);
    return input;
}

}  // namespace zarvex::testmedia
