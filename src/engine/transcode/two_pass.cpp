/*
 * Builds the names of two-pass statistics files and readies each encoder for its pass. PreparePass
 * only hands libx264 the file name. Another encoder with the pass-1 flag gets a freshly opened
 * TPassLog, and any remaining encoder receives the whole file as its statistics input.
 */
#include "engine/transcode/two_pass.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/services/ffmpeg_exception.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

namespace zarvex {

std::string PassLogName(const std::string& prefix, int streamIndex, const std::string& outputFile) {
    std::string name =
        (prefix.empty() ? std::string("ffmpeg2pass") : prefix) + "-" + std::to_string(streamIndex) + ".log";
    if (name.size() > 1023) name.resize(1023);
    const std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    // Example: an empty prefix, stream 2 and output "out/movie.mp4" give "out/ffmpeg2pass-2.log";
    // an output with no folder leaves the name relative to the working directory.
    return (std::filesystem::path(outputFile).parent_path() / path).string();
}

// Mode "wb" empties any log left by an earlier pass 1.
TPassLog::TPassLog(const std::string& fileName) : file_(std::fopen(fileName.c_str(), "wb")) {
    if (!file_) throw FFmpegException("Cannot write log file " + fileName + " for pass-1 encoding");
}

void TPassLog::Append(const char* text) {
    std::fputs(text, file_.get());
}

std::unique_ptr<TPassLog> PreparePass(AVCodecContext* encoder, const AVCodec* codec,
                                      const std::string& logName) {
    if (std::strcmp(codec->name, "libx264") == 0) {
        av_opt_set(encoder->priv_data, "stats", logName.c_str(), 0);
        return nullptr;
    }
    // Any encoder without the pass-1 flag is treated as pass 2 and must find the file.
    if (encoder->flags & AV_CODEC_FLAG_PASS1) return std::make_unique<TPassLog>(logName);

    std::ifstream file(logName, std::ios::binary);
    if (!file)
        throw FFmpegException("Cannot read file: Error reading log file \"" + logName +
                              "\" for pass-2 encoding");
    const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The library allocator: the run frees it with av_freep when it closes the encoder.
    encoder->stats_in = av_strdup(contents.c_str());
    if (!encoder->stats_in)
        throw FFmpegException("Could not allocate file buffer: Error reading log file \"" + logName +
                              "\" for pass-2 encoding");
    return nullptr;
}

}  // namespace zarvex
