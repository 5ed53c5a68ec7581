// A window that shows the router of the scope's routerProvider as the app does: shell pages in a plain frame,
// full-window pages above them.
#pragma once

#include "snippet_view.h"

#include <QtCore/QByteArray>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>

namespace tavirelo::test {

inline const QByteArray kRoutedWindow = R"(
import QtQuick
import Tavirelo
Item {
    Watch { id: routerWatch; provider: "routerProvider" }
    RouterView {
        anchors.fill: parent
        router: routerWatch.hasValue ? routerWatch.value : null
        shell: Component { KxContentSlot { property string location } }
    }
}
)";

// Every stack view of the window has ended its page transition (a stack takes no input meanwhile).
inline bool stacksSettled(QQuickItem* item) {
    if (item->inherits("QQuickStackView") && item->property("busy").toBool()) return false;
    const QList<QQuickItem*> children = item->childItems();
    return std::all_of(children.begin(), children.end(), stacksSettled);
}

// The player page's transition ends, then the pointer moves over the screen to bring back its controls (they
// hide while it plays and the top bar leaves the window), and the back control is in the window again.
inline void revealPlayerControls(SnippetView& view) {
    QTRY_VERIFY(stacksSettled(view.window().contentItem()));
    QTest::mouseMove(&view.window(), QPoint(view.window().width() / 2, view.window().height() / 2));
    QTRY_VERIFY(view.findShown(QStringLiteral("player-back")) &&
                view.findShown(QStringLiteral("player-back"))->mapToScene(QPointF(0, 0)).y() >= 0);
}

}  // namespace tavirelo::test
