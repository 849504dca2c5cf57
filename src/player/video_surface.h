#pragma once

// Where the player shows pictures: a window area of the application (the Qt widget beside this
// library) or, in tests and headless use, an off-screen one. The play thread hands each picture,
// already scaled, with the rectangle it fills; the surface tells the engine when its size changes
// or it must be drawn again.

#include <cstdint>
#include <vector>

namespace zarvex {

struct TSurfaceSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSurfaceSize&) const = default;
};

struct TSurfaceRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TSurfaceRect&) const = default;
};

// A picture ready to paint: 32-bit pixels 0xffRRGGBB in native byte order (what QImage's
// Format_RGB32 wraps), top row first, rows Stride bytes apart.
struct TSurfacePicture {
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    std::vector<std::uint8_t> Bits;
};

class ISurfaceListener {
public:
    virtual ~ISurfaceListener() = default;
    virtual void SurfaceResized(TSurfaceSize size) = 0;
    // The area was uncovered and is painted again (while paused nothing new would come).
    virtual void SurfaceExposed() = 0;
};

class IVideoSurface {
public:
    virtual ~IVideoSurface() = default;
    // The area's size in pixels; any thread.
    virtual TSurfaceSize ClientSize() const = 0;
    // Shows the picture in the rectangle, the rest of the area in the background colour; any thread.
    virtual void Present(TSurfacePicture picture, TSurfaceRect where) = 0;
    // Forgets the picture: the whole area shows the background again; any thread.
    virtual void Clear() = 0;
    // Who hears of size changes and exposures (nullptr: nobody); the surface's own thread.
    virtual void SetListener(ISurfaceListener* listener) = 0;
};

}  // namespace zarvex
