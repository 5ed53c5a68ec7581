#pragma once

// Hands a surface the geometries of one view: never two calls at once, never the same geometry twice in a
// row, and while a call is out only the newest geometry waits for it.

#include "core/player/native_video_geometry.h"
#include "core/player/native_video_surface.h"
#include "toolkit/async/life_guard.h"

#include <QtCore/QPointer>

#include <optional>

namespace tavirelo::player {

class NativeGeometrySender {
public:
    void setSurface(NativeVideoSurface* surface);
    void send(const NativeVideoGeometry& geometry);
    // The last call: hidden, not waited for, failures ignored; nothing is sent afterwards.
    void hideAndStop();

private:
    QCoro::Task<> deliver(NativeVideoGeometry geometry);

    QPointer<NativeVideoSurface> surface_;
    bool sending_ = false;
    std::optional<NativeVideoGeometry> lastSent_;
    std::optional<NativeVideoGeometry> pending_;
    LifeGuard life_;
};

}  // namespace tavirelo::player
