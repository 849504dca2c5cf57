/*
 * Opens a media file and probes its streams, returning the owning input context or throwing
 * std::runtime_error that names the failed step and the path.
 */
#include <stdexcept>

#include "test_media.h"

namespace zarvex::testmedia {

AVFormatInputPtr OpenAnalysed(const std::string& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path);
    AVFormatInputPtr input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        throw std::runtime_error("cannot analyse " + path);
    return input;
}

}  // namespace zarvex::testmedia
