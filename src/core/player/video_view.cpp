/*
 * Swaps the video view of a player's layer for one built by the given engine.
 */
#include "core/player/video_view.h"

#include <QtQml/QQmlEngine>

namespace tavirelo::player {

QQuickItem* replaceVideoView(QQuickItem* current, DesktopPlayerEngine* engine, QQuickItem* parent) {
    if (current) {
        // Takes the old view out of the scene at once, while its deletion waits for the event
        // loop.
        current->setParentItem(nullptr);
        current->deleteLater();
    }
    if (!parent || !engine) return nullptr;
    QQuickItem* video = engine->buildVideo(parent);
    if (video) QQmlEngine::setObjectOwnership(video, QQmlEngine::CppOwnership);
    return video;
}

}  // namespace tavirelo::player
