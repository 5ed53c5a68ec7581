/*
 * Finds the scope around an item by walking up its parents. The walk starts at the parent, so a
 * scope never finds itself.
 */
#include "features/player/desktop_hdr/video_overlay_scope.h"

namespace tavirelo::player {

VideoOverlayScope::VideoOverlayScope(QQuickItem* parent) : QQuickItem(parent) {}

VideoOverlayRegistry* VideoOverlayScope::maybeOf(const QQuickItem* item) {
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
        if (auto* scope = qobject_cast<VideoOverlayScope*>(above)) return scope->registry();
    }
    return nullptr;
}

}  // namespace tavirelo::player
