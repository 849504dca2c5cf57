#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace zarvex {

// The picture a hook module receives: planes and line sizes of the decoded frame.
struct THookPicture {
    std::uint8_t* data[4];
    int linesize[4];
};

// Entry points a video hook module exports. Configure and Release are optional; Configure is
// required when the module is given arguments.
using THookConfigure = int (*)(void** context, int argc, char* argv[]);
using THookProcess = void (*)(void* context, THookPicture* picture, int pixelFormat, int width, int height,
                              std::int64_t pts);
using THookRelease = void (*)(void* context);

// The video hook modules ("vhook") of one task, in the order added. Modules (shared libraries)
// are loaded once per process and stay loaded; each hook's Release runs when the chain goes.
class THookChain {
public:
    THookChain();
    ~THookChain();
    THookChain(const THookChain&) = delete;
    THookChain& operator=(const THookChain&) = delete;

    // "module-path arg..." (blanks) or "module-path|arg|..." when the text holds a "|". Failures are
    // logged at error level and raise "Failed to add video hook function: " + text.
    void Add(const std::string& text);

    bool Empty() const { return hooks_.empty(); }
    std::size_t Size() const { return hooks_.size(); }

    // Runs every hook on a decoded frame; pts in microseconds.
    void Process(AVFrame* frame, std::int64_t pts) const;

    void Clear();

private:
    class THook;
    std::vector<std::unique_ptr<THook>> hooks_;
};

}  // namespace zarvex
