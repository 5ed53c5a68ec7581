/*
 * Paints the item's whole area black with a single scene graph node, created at the first paint
 * and resized on later ones.
 */
#include "core/player/black_video_item.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>

namespace tavirelo::player {

BlackVideoItem::BlackVideoItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt Quick does not call updatePaintNode and nothing is drawn.
    setFlag(ItemHasContents);
}

QSGNode* BlackVideoItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGRectangleNode*>(old);
    if (!node) {
        node = window()->createRectangleNode();
        node->setColor(Qt::black);
    }
    node->setRect(boundingRect());
    return node;
}

}  // namespace tavirelo::player
