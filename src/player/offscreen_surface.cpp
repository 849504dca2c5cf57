/*
 * Records what a video surface would show, under one mutex taken by every method here. Present
 * keeps the latest picture with its rectangle and counts calls, and Clear forgets the picture.
 * Resize and Expose forward to the registered listener. Grab paints the visible part of the kept
 * picture onto a black area of the current size.
 */
#include "player/offscreen_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "player/surface_picture.h"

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
    // The listener is called after the lock is released, so it can call back into the surface
    // without deadlocking on lock_.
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

TSurfacePicture TOffscreenSurface::Grab() const {
    std::lock_guard guard(lock_);
    TSurfacePicture area = BlackPicture(size_.Width, size_.Height);
    if (!shown_) return area;
    const TSurfacePicture& picture = shown_->Picture;
    const TSurfaceRect& where = shown_->Where;
    // Clipped to the area, as a window clips what is painted outside it.
    const int left = std::max(where.Left, 0);
    const int top = std::max(where.Top, 0);
    // Example: a rectangle at Left 20 and Width 50, a 100-wide picture and an 80-wide area give
    // right = min(70, 120, 80) = 70.
    const int right = std::min({where.Left + where.Width, where.Left + picture.Width, area.Width});
    const int bottom = std::min({where.Top + where.Height, where.Top + picture.Height, area.Height});
    for (int y = top; y < bottom; ++y) {
        // The source column is left minus where.Left, so a rectangle at Left -10 starts copying at
        // pixel 10 of the picture, which is byte 40.
        const std::uint8_t* from = picture.Bits.data() +
                                   static_cast<std::size_t>(y - where.Top) * picture.Stride +
                                   static_cast<std::size_t>(left - where.Left) * 4;
        std::uint8_t* to =
            area.Bits.data() + static_cast<std::size_t>(y) * area.Stride + static_cast<std::size_t>(left) * 4;
        // A rectangle lying wholly outside the area leaves right at or below left, and then
        // nothing is copied.
        if (right > left) std::memcpy(to, from, static_cast<std::size_t>(right - left) * 4);
    }
    return area;
}

}  // namespace zarvex
