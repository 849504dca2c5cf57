#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zarvex {

// The encoder or decoder a codec option names, checked against the stream's media type and the
// strictness (strict_std_compliance) in force. An empty name gives nullptr. Encoder names of the
// older libraries are replaced through the legacy-name table first; the replacement is logged at
// info level with sender. Failures raise FFmpegException: "Unknown encoder 'x'", "Invalid decoder
// type 'x'", or the experimental-codec text.
const AVCodec* FindNamedCodec(const std::string& name, AVMediaType type, bool encoder, int strictness,
                              const void* sender);

}  // namespace zarvex
