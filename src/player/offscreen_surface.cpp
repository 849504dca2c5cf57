#include "player/offscreen_surface.h"

#include <utility>

namespace zarvex {

TSurfaceSize TOffscreenSurface::ClientSize() const {
    std::lock_guard guard(lock_);
    return size_;
}

void TOffscreenSurface::Present(TSurfacePicture picture, TSurfaceRect where) {
    std::lock_guard guard(lock_);
    shown_ = TShown{std::move(picture), where};
    ++presented_;
}

void TOffscreenSurface::Clear() {
    std::lock_guard guard(lock_);
    shown_.reset();
}

void TOffscreenSurface::SetListener(ISurfaceListener* listener) {
    std::lock_guard guard(lock_);
    listener_ = listener;
}

void TOffscreenSurface::Resize(TSurfaceSize size) {
    ISurfaceListener* listener = nullptr;
    {
        std::lock_guard guard(lock_);
        size_ = size;
        listener = listener_;
    }
    if (listener) listener->SurfaceResized(size);
}

void TOffscreenSurface::Expose() {
    ISurfaceListener* listener = nullptr;
    {
        std::lock_guard guard(lock_);
        listener = listener_;
    }
    if (listener) listener->SurfaceExposed();
}

std::optional<TOffscreenSurface::TShown> TOffscreenSurface::Shown() const {
    std::lock_guard guard(lock_);
    return shown_;
}

int TOffscreenSurface::PresentCount() const {
    std::lock_guard guard(lock_);
    return presented_;
}

}  // namespace zarvex
