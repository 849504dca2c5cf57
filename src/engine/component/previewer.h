#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/services/bgr_image.h"

namespace zarvex {

// The floating preview window of one task. The GUI implements it (a stay-on-top tool window whose
// caption shows the time stamp); the engine creates, calls and destroys it on the main thread only.
class IPreviewer {
public:
    virtual ~IPreviewer() = default;
    // Shows the picture (copy it: the engine reuses it). False once the user has closed the window.
    virtual bool Show(const TBgrImage& picture, int frameNumber, std::int64_t pts) = 0;
};

// Makes the window for a task; nullptr for none. Without a factory (headless use) the Preview
// property shows nothing.
using TPreviewerFactory = std::function<std::unique_ptr<IPreviewer>(int taskIndex)>;

}  // namespace zarvex
