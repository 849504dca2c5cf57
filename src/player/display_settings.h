#pragma once

#include <atomic>

namespace zarvex {

// The player's display settings, read by the play thread at every picture. The play thread also
// writes the screen size when the surface is resized.
struct TDisplaySettings {
    // Above 0 forces that display aspect, 0 takes the picture's own, below 0 fills the area.
    std::atomic<float> AspectRatio{0};
    // Every picture queued for display goes through the hook.
    std::atomic<bool> Hook{false};
    // The video area; 0 means the surface's size.
    std::atomic<int> ScreenWidth{0};
    std::atomic<int> ScreenHeight{0};
};

}  // namespace zarvex
