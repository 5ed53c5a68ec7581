/*
 * Keeps the nearest scope's registry informed of the box of one overlay. Each frame of the window
 * runs report(), which looks the scope up anew and then reports the box or removes it. The first
 * child's size becomes the implicit size, which layout may use for that box. Leaving the window,
 * changing scope and destruction all go through withdraw().
 */
#include "features/player/desktop_hdr/video_overlay_region.h"

#include "features/player/desktop_hdr/video_overlay_scope.h"

#include <QtQuick/QQuickWindow>

namespace tavirelo::player {

VideoOverlayRegion::VideoOverlayRegion(QQuickItem* parent) : QQuickItem(parent) {
    // The base class placed the item in its parent's window before this class could hear of it.
    if (window()) followWindow(window());
}

VideoOverlayRegion::~VideoOverlayRegion() {
    withdraw();
}

void VideoOverlayRegion::setHidesVideo(bool hides) {
    if (hidesVideo_ == hides) return;
    hidesVideo_ = hides;
    emit hidesVideoChanged();
    // The flag reaches the registry only from a frame, so one is requested in case the window is
    // idle.
    if (window()) window()->update();
}

void VideoOverlayRegion::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) followWindow(data.window);
    // Further children are ignored while one is followed; after it leaves, the next child added
    // takes its place.
    if (change == ItemChildAddedChange && !child_) followChild(data.item);
    if (change == ItemChildRemovedChange && data.item == child_) followChild(nullptr);
}

void VideoOverlayRegion::followWindow(QQuickWindow* window) {
    // Without this, an item moved between windows would go on reporting in the old window's frames
    // too.
    disconnect(frame_);
    if (!window) {
        withdraw();
        return;
    }
    // Layout is done and animations have stepped when a frame reaches this point.
    frame_ = connect(window, &QQuickWindow::afterAnimating, this, &VideoOverlayRegion::report);
}

void VideoOverlayRegion::followChild(QQuickItem* child) {
    disconnect(childWidth_);
    disconnect(childHeight_);
    child_ = child;
    if (!child) {
        setImplicitSize(0, 0);
        return;
    }
    const auto follow = [this] { setImplicitSize(child_->width(), child_->height()); };
    childWidth_ = connect(child, &QQuickItem::widthChanged, this, follow);
    childHeight_ = connect(child, &QQuickItem::heightChanged, this, follow);
    follow();
}

void VideoOverlayRegion::report() {
    VideoOverlayRegistry* registry = VideoOverlayScope::maybeOf(this);
    if (registry != registry_) {
        // The old registry must lose the entry before the pointer changes, or its video would stay
        // cut around a region that has moved away.
        withdraw();
        registry_ = registry;
    }
    if (!registry_) return;
    if (isVisible() && width() > 0 && height() > 0) {
        registry_->report(this, mapRectToScene(boundingRect()), hidesVideo_);
    } else {
        registry_->remove(this);
    }
}

void VideoOverlayRegion::withdraw() {
    if (registry_) registry_->remove(this);
    registry_ = nullptr;
}

}  // namespace tavirelo::player
