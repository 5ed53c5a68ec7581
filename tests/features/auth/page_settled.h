// Waits for the routed pages to stand still: a page pushed with an animation takes no input until its
// transition has ended.
#pragma once

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace tavirelo::test {

inline bool anyStackBusy(QQuickItem* item) {
    if (item->inherits("QQuickStackView") && item->property("busy").toBool()) return true;
    for (QQuickItem* child : item->childItems()) {
        if (anyStackBusy(child)) return true;
    }
    return false;
}

inline bool waitForPagesSettled(QQuickWindow* window) {
    return QTest::qWaitFor([window] { return !anyStackBusy(window->contentItem()); }, 5000);
}

}  // namespace tavirelo::test
