#pragma once

// Stands where the video belongs in the layout, paints black there, and keeps a native video surface
// matched to it: the surface spans the view's box and is cut back to avoid the overlay regions of the
// nearest VideoOverlayScope, or hidden while a region hides the video, while the view is not shown (a page
// or a modal question over it) or when too little of it would show.
//
//     auto* view = new NativeVideoView(parent);
//     view->setSurface(surface);
//
// The geometry is worked out at most once a frame and only after something changed; the surface gets the
// first geometry, then only the newest while a call is out, and the hidden geometry when the view goes.

#include "core/player/black_video_item.h"
#include "features/player/desktop_hdr/native_geometry_sender.h"
#include "features/player/desktop_hdr/video_overlay_registry.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <optional>

namespace tavirelo::player {

class NativeVideoView : public BlackVideoItem {
    Q_OBJECT
public:
    explicit NativeVideoView(QQuickItem* parent = nullptr);
    ~NativeVideoView() override;

    // Another surface starts afresh: its first geometry is sent whatever the last one sent before.
    void setSurface(NativeVideoSurface* surface);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void followWindow(QQuickWindow* window);
    void followRegistry(VideoOverlayRegistry* registry);
    void measure();
    void schedule();
    void push();

    QPointer<VideoOverlayRegistry> registry_;
    QMetaObject::Connection registryChanged_;
    QMetaObject::Connection frame_;
    std::optional<QRectF> lastRect_;
    bool routeCurrent_ = true;
    double pixelRatio_ = 1;
    bool scheduled_ = false;
    NativeGeometrySender sender_;
};

}  // namespace tavirelo::player
