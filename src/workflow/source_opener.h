#pragma once

#include <cstdint>
#include <string>

namespace zarvex {

// What opening a source for the file list found out.
struct TOpenedSource {
    bool Opened = false;
    std::int64_t Duration = 0;  // microseconds
    std::string Error;          // why it did not open
};

// Opens and probes a source file when it is added to the file list.
class ISourceOpener {
public:
    virtual ~ISourceOpener() = default;
    virtual TOpenedSource Open(const std::string& sourceFile) = 0;
};

}  // namespace zarvex
