#include "features/player/desktop_hdr/native_video_view.h"

#include "features/player/desktop_hdr/video_overlay_scope.h"
#include "ui/dialogs/open_modal.h"

#include <QtQuick/QQuickWindow>

namespace tavirelo::player {

NativeVideoView::NativeVideoView(QQuickItem* parent) : BlackVideoItem(parent) {
    // The base class placed the item in its parent's window before this class could hear of it.
    followWindow(window());
}

NativeVideoView::~NativeVideoView() {
    disconnect(registryChanged_);
    sender_.hideAndStop();
}

void NativeVideoView::setSurface(NativeVideoSurface* surface) {
    sender_.setSurface(surface);
    schedule();
}

void NativeVideoView::itemChange(ItemChange change, const ItemChangeData& data) {
    BlackVideoItem::itemChange(change, data);
    if (change == ItemSceneChange) followWindow(data.window);
}

void NativeVideoView::followWindow(QQuickWindow* window) {
    disconnect(frame_);
    if (window) frame_ = connect(window, &QQuickWindow::afterAnimating, this, &NativeVideoView::measure);
}

void NativeVideoView::followRegistry(VideoOverlayRegistry* registry) {
    if (registry == registry_) return;
    disconnect(registryChanged_);
    registry_ = registry;
    if (registry) registryChanged_ = connect(registry, &VideoOverlayRegistry::changed, this, &NativeVideoView::schedule);
    schedule();
}

// Runs in every frame, once layout is done: what the geometry depends on, taken anew.
void NativeVideoView::measure() {
    followRegistry(VideoOverlayScope::maybeOf(this));
    // A page pushed over the screen hides it; a modal question over it would sit under the native window.
    const bool routeCurrent = isVisible() && !ui::holdsOpenModal(*window());
    const double ratio = window()->effectiveDevicePixelRatio();
    const QRectF rect = mapRectToScene(boundingRect());
    if (routeCurrent == routeCurrent_ && ratio == pixelRatio_ && lastRect_ == rect) return;
    routeCurrent_ = routeCurrent;
    pixelRatio_ = ratio;
    lastRect_ = rect;
    schedule();
}

// Changes within one frame make one push, after it.
void NativeVideoView::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &NativeVideoView::push, Qt::QueuedConnection);
}

void NativeVideoView::push() {
    scheduled_ = false;
    const QList<QRectF> blocks = registry_ ? registry_->blocks() : QList<QRectF>();
    const bool hidden = !routeCurrent_ || (registry_ && registry_->hidesVideo());
    sender_.send(nativeVideoGeometry(blocks, hidden, lastRect_, pixelRatio_));
}

}  // namespace tavirelo::player
