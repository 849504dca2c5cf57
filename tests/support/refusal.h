#pragma once

#include <exception>
#include <string>

#include "engine/services/ffmpeg_exception.h"

namespace zarvex::test {

// The message of the FFmpegException that fn raises, or what happened instead.
template <typename Fn>
std::string RefusalOf(Fn&& fn) {
    try {
        fn();
    } catch (const FFmpegException& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("<not an FFmpegException: ") + error.what() + ">";
    }
    return "<no exception>";
}

}  // namespace zarvex::test
