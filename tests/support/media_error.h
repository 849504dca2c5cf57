#pragma once

#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace zarvex::testmedia {

// Throws when a library call failed, with the step and the library's own text.
inline void Check(int code, const std::string& step) {
    if (code >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_make_error_string(text, sizeof text, code);
    throw std::runtime_error(step + ": " + text);
}

}  // namespace zarvex::testmedia
