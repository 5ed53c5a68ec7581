// Finds (and counts) shown items by their object name below an item, following the visual tree (pages and popups move
// between parents); hidden items and everything below them do not count.
#pragma once

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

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

// A click in the middle of an item, as a user would make it: once the window has laid out what it shows. An item is
// found as soon as it is shown, before its layout has placed it; a click then would land where it was not.
inline void clickCentre(QQuickWindow* window, QQuickItem* item) {
    QVERIFY(QQuickTest::qWaitForPolish(window));
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

}  // namespace tavirelo::test
