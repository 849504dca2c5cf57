#pragma once

#include <stdexcept>
#include <string>

namespace zarvex {

// The engine's exception: an ordinary error carrying a message. The application shows it
// with a warning icon rather than as an internal error.
class FFmpegException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zarvex
