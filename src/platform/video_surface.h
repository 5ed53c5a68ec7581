#pragma once

// A native video surface: a clip window inside the view window (the part of the video that may show) and,
// inside it, the host window that libmpv renders into, always as large as the whole video. Plain C++ so
// that the Win32 implementation needs no Qt.

#include <cstdint>
#include <memory>

namespace tavirelo::platform {

// Left, top, right, bottom in physical pixels of the view window's client area.
struct SurfaceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class VideoSurface {
public:
    virtual ~VideoSurface() = default;
    // Creates both windows, the clip window hidden. True when they exist (also when they already did);
    // false leaves nothing behind.
    virtual bool create() = 0;
    // Shows the clip window over the part of video inside clip, with the host window placed so that the
    // video lands at its place; hides it when visible is false or nothing of the video may show.
    virtual void setGeometry(const SurfaceRect& video, const SurfaceRect& clip, bool visible) = 0;
    // The window libmpv renders into (0 before create).
    virtual std::uintptr_t hostWindow() const = 0;
};

// A surface inside the view window parent (a native window handle); it creates nothing yet.
std::unique_ptr<VideoSurface> createVideoSurface(std::uintptr_t parent);

}  // namespace tavirelo::platform
