// A window that shows the router of the scope's routerProvider as the app does: shell pages in a plain frame,
// full-window pages above them.
#pragma once

#include <QtCore/QByteArray>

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

}  // namespace tavirelo::test
