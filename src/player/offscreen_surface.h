#pragma once

#include <mutex>
#include <optional>

#include "player/video_surface.h"

namespace zarvex {

// A video surface that only remembers: for tests and for playing without a window. Resize plays the
// part of a window being resized by the user.
class TOffscreenSurface : public IVideoSurface {
public:
    explicit TOffscreenSurface(TSurfaceSize size = {}) : size_(size) {}

    TSurfaceSize ClientSize() const override;
    void Present(TSurfacePicture picture, TSurfaceRect where) override;
    void Clear() override;
    void SetListener(ISurfaceListener* listener) override;

    void Resize(TSurfaceSize size);
    void Expose();

    struct TShown {
        TSurfacePicture Picture;
        TSurfaceRect Where;
    };
    // The last picture presented since the last Clear.
    std::optional<TShown> Shown() const;
    int PresentCount() const;
    // The whole area as a window would show it: the last picture in its rectangle, black around it.
    TSurfacePicture Grab() const;

private:
    mutable std::mutex lock_;
    TSurfaceSize size_;
    std::optional<TShown> shown_;
    int presented_ = 0;
    ISurfaceListener* listener_ = nullptr;
};

}  // namespace zarvex
