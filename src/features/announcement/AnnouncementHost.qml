import QtQuick
import Tavirelo

// The shell's content below the configuration's active announcement: the banner of the layout on top (wide
// on desktop, the TV banner on TV), the content filling the rest. With `showAnnouncement` false, or no
// announcement to show, the content alone; then no announcement is read at all.
Item {
    id: root

    property Item content: null
    property bool showAnnouncement: false

    readonly property var announcement: showAnnouncement && active.hasValue && active.value ? active.value : null

    Watch { id: active; provider: root.showAnnouncement ? "activeAnnouncementProvider" : "" }

    Loader {
        id: banner
        width: root.width
        active: root.announcement !== null
        sourceComponent: KxLayout.layout === "tv" ? tvBanner : cardBanner
    }

    Component {
        id: cardBanner
        Item {
            implicitHeight: card.implicitHeight + 16
            AnnouncementBanner {
                id: card
                x: 16
                y: 12
                width: parent.width - 32
                announcement: root.announcement
                wide: KxLayout.layout === "desktop"
            }
        }
    }

    Component {
        id: tvBanner
        Item {
            implicitHeight: card.implicitHeight + 20
            TvAnnouncementBanner {
                id: card
                x: 32
                y: 16
                width: parent.width - 64
                announcement: root.announcement
            }
        }
    }

    KxContentSlot {
        y: banner.active ? banner.height : 0
        width: root.width
        height: root.height - y
        content: root.content
    }
}
