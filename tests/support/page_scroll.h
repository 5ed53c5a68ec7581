// For view tests of pages that scroll as one column: laying the page out until it holds still, scrolling to
// its end or to an item, and counting the visible items of a name.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <algorithm>

namespace tavirelo::test {

// Lays the page out until its height holds still: rows, pager lines and columns settle over a few turns of
// the event loop.
inline void settleScroll(QQuickView& view, QQuickItem* flick) {
    qreal height = -1;
    for (int turn = 0; turn < 50 && height != flick->property("contentHeight").toReal(); ++turn) {
        height = flick->property("contentHeight").toReal();
        QCoreApplication::processEvents();
        view.grabWindow();
    }
}

// The scroll position this far above the end of the page.
inline void scrollToEnd(QQuickView& view, QQuickItem* flick, qreal before = 0) {
    settleScroll(view, flick);
    flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height() - before);
}

// Scrolls the page so that the item stands near the top of the view (or the view's end).
inline void revealIn(QQuickView& view, QQuickItem* flick, QQuickItem* item) {
    settleScroll(view, flick);
    auto* content = flick->property("contentItem").value<QQuickItem*>();
    const qreal top = item->mapToItem(content, QPointF()).y() - 100;
    const qreal end = std::max<qreal>(0, flick->property("contentHeight").toReal() - flick->height());
    flick->setProperty("contentY", std::clamp<qreal>(top, 0, end));
}


}  // namespace tavirelo::test
