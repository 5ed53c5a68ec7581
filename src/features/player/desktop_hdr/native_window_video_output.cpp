/*
 * Has the platform create a native window when a player attaches, and returns the mpv options that
 * point at it. Views are tied to the output by surfaceChanged: on each signal they fetch the
 * current surface, which may be null. Disposal takes the surface away from the views, then
 * destroys it in a detached task.
 */
#include "features/player/desktop_hdr/native_window_video_output.h"

#include "features/player/desktop_hdr/native_video_view.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"

#include <QtCore/QDebug>

namespace tavirelo::player {

namespace {

// Destroys the window and then the handle; a failure is logged.
QCoro::Task<> destroySurface(std::unique_ptr<NativeVideoSurface> surface) {
    // Failures end here, so attach() can still throw its own message after destroying a late
    // window.
    try {
        co_await surface->destroy();
    } catch (...) {
        qDebug().noquote() << "desktop_hdr: không hủy được cửa sổ hình: " + describeError(std::current_exception());
    }
}

}  // namespace

NativeWindowVideoOutput::NativeWindowVideoOutput(DesktopHdrPlatform& platform, TrueHdrPlan plan, QObject* parent)
    : QObject(parent), platform_(platform), plan_(plan) {}

NativeWindowVideoOutput::~NativeWindowVideoOutput() {
    dispose();
}

QCoro::Task<MpvOptions> NativeWindowVideoOutput::attach(MpvPlayer*) {
    const AliveToken alive = life_.alive();
    const TrueHdrPlan plan = plan_;
    std::unique_ptr<NativeVideoSurface> surface = co_await platform_.createSurface();
    // The output may have been destroyed during the wait; this branch uses locals only.
    if (!alive) {
        co_await destroySurface(std::move(surface));
        throw Exception(QStringLiteral("Đầu ra hình đã đóng."));
    }
    const qint64 window = surface->windowHandle();
    surface_ = std::move(surface);
    emit surfaceChanged();
    co_return nativeWindowMpvOptions(plan, window);
}

QQuickItem* NativeWindowVideoOutput::build(QQuickItem* parent) {
    auto* view = new NativeVideoView(parent);
    view->setSurface(surface_.get());
    // The view is the connection's context, so the connection ends with it. A view built before
    // attach() finishes gets its surface this way.
    connect(this, &NativeWindowVideoOutput::surfaceChanged, view, [this, view] { view->setSurface(surface_.get()); });
    return view;
}

void NativeWindowVideoOutput::dispose() {
    if (life_.isDisposed()) return;
    life_.dispose();
    // Moved out before the signal, so the views read null and let go before destruction starts.
    std::unique_ptr<NativeVideoSurface> surface = std::move(surface_);
    if (!surface) return;
    emit surfaceChanged();
    runDetached(destroySurface(std::move(surface)));
}

}  // namespace tavirelo::player
