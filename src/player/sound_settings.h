#pragma once

#include <atomic>

namespace zarvex {

// The player's sound settings, read by the audio callback for every chunk.
struct TSoundSettings {
    std::atomic<bool> Mute{false};
    std::atomic<int> Volume{128};  // 0..128
};

}  // namespace zarvex
