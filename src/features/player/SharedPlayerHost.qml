import QtQuick
import Tavirelo

// Keeps the shared player's watch page and mini player above the content across page changes, the mini
// player clear of `bottomInset`. Until the shared player is built it shows the content alone.
Item {
    property string location
    property Item content: null
    property real bottomInset: 0

    KxContentSlot {
        anchors.fill: parent
        content: parent.content
    }
}
