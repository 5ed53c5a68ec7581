/*
 * Passes geometries to a surface one call at a time. While a call is out, send() only parks the
 * newest geometry, and deliver() sends it on once the call ends. Changing the surface forgets the
 * last geometry, so an equal one goes out again.
 */
#include "features/player/desktop_hdr/native_geometry_sender.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>

namespace tavirelo::player {

void NativeGeometrySender::setSurface(NativeVideoSurface* surface) {
    surface_ = surface;
    lastSent_.reset();
}

void NativeGeometrySender::send(const NativeVideoGeometry& geometry) {
    // A waiting geometry has to be replaced even by the last one sent: with A out and B waiting, a
    // new A overwrites B, and the follow-up send(A) then stops here.
    if (lastSent_ == geometry && !pending_) return;
    if (sending_) {
        pending_ = geometry;
        return;
    }
    if (!surface_) return;
    sending_ = true;
    lastSent_ = geometry;
    runDetached(deliver(geometry));
}

QCoro::Task<> NativeGeometrySender::deliver(NativeVideoGeometry geometry) {
    const AliveToken alive = life_.alive();
    try {
        co_await surface_->setGeometry(geometry);
    } catch (...) {
        // A refused geometry stays the last one sent: it is not tried again until something changes.
        qDebug().noquote() << "desktop_hdr: không đặt được khung hình: " + describeError(std::current_exception());
    }
    // The sender may be gone after the wait, so no member is touched before this check.
    if (!alive) co_return;
    sending_ = false;
    const std::optional<NativeVideoGeometry> next = std::exchange(pending_, std::nullopt);
    if (next) send(*next);
}

void NativeGeometrySender::hideAndStop() {
    // Disposed first, so a delivery still waiting cannot send its parked geometry after the hidden
    // one.
    life_.dispose();
    if (NativeVideoSurface* surface = surface_) runDetached(surface->setGeometry(NativeVideoGeometry::hidden()), [](std::exception_ptr) {});
    surface_ = nullptr;
}

}  // namespace tavirelo::player
