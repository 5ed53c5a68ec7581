// Finds (and counts) shown items by their object name below an item, following the visual tree (pages and popups move
// between parents); hidden items and everything below them do not count.
#pragma once

#include <QtQuick/QQuickItem>

namespace tavirelo::test {

inline QQuickItem* findVisibleItem(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findVisibleItem(child, name)) return found;
    }
    return nullptr;
}

// How many shown items at or below the item carry the name.
inline int countVisibleNamed(QQuickItem* item, const QString& name) {
    if (!item->isVisible()) return 0;
    int n = item->objectName() == name ? 1 : 0;
    for (QQuickItem* child : item->childItems()) n += countVisibleNamed(child, name);
    return n;
}

// Each shown item at or below the item that carries the name, in the order of the tree.
inline QList<QQuickItem*> visibleNamedItems(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> found;
    if (!item->isVisible()) return found;
    if (item->objectName() == name) found.append(item);
    for (QQuickItem* child : item->childItems()) found.append(visibleNamedItems(child, name));
    return found;
}

}  // namespace tavirelo::test
