#pragma once

// Two-pass encoding: the statistics file of an output stream.

#include <cstdio>
#include <string>

#include "engine/services/ff_ptr.h"

namespace zarvex {

// prefix ("ffmpeg2pass" when empty) + "-" + the stream's index in the run's output stream table +
// ".log", cut to 1023 characters; a relative name is taken from the output file's folder.
std::string PassLogName(const std::string& prefix, int streamIndex, const std::string& outputFile);

// The pass-1 statistics file, appended to after every encoded frame.
class TPassLog {
public:
    // Raises FFmpegException "Cannot write log file %s for pass-1 encoding".
    explicit TPassLog(const std::string& fileName);
    void Append(const char* text);

private:
    FilePtr file_;
};

// Sets an encoder up for its pass (its pass-1 or pass-2 flag decides) before it is opened.
// libx264 reads and writes the file itself through its "stats" option; other encoders get the
// file's contents as their statistics input in pass 2, and a TPassLog for pass 1 (returned).
std::unique_ptr<TPassLog> PreparePass(AVCodecContext* encoder, const AVCodec* codec,
                                      const std::string& logName);

}  // namespace zarvex
