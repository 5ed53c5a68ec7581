import QtQuick
import Tavirelo

// Shows the configuration's active announcement above the content when `showAnnouncement` is set.
// Until announcements are built it shows the content alone.
Item {
    property Item content: null
    property bool showAnnouncement: false

    KxContentSlot {
        anchors.fill: parent
        content: parent.content
    }
}
