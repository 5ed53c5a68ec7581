import QtQuick
import Tavirelo

// The desktop title page while the title loads ("movie-detail-skeleton"): the working back link, then
// pulsing blocks where the poster, the title, the tags, the description, the buttons and the episodes will
// stand, in the page's frame (centred, at most 1200 wide, 32 from the edges).
//
// Properties:
//   canPop  the router can go back (the back link's text)
// Signals:
//   back()  the back link was activated
Flickable {
    id: root

    property bool canPop: false

    signal back()

    objectName: "movie-detail-skeleton"
    contentHeight: column.height + 64
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column

        x: (root.width - width) / 2
        y: 32
        width: Math.max(0, Math.min(root.width - 64, 1200))
        spacing: 24

        MovieDetailDesktopBackLink {
            canPop: root.canPop
            onBack: root.back()
        }
        Row {
            width: parent.width
            spacing: 28

            KxSkeleton {
                width: 220
                height: 330
                radius: 16
            }
            Column {
                width: Math.max(0, parent.width - 220 - 28)
                spacing: 14

                KxSkeleton { width: parent.width / 2; height: 40; radius: 8 }
                KxSkeleton { width: Math.min(320, parent.width); height: 22; radius: 6 }
                KxSkeleton { width: parent.width * 0.9; height: 16; radius: 4 }
                KxSkeleton { width: parent.width * 0.9; height: 16; radius: 4 }
                KxSkeleton { width: parent.width * 0.6; height: 16; radius: 4 }
                KxSkeleton { width: Math.min(360, parent.width); height: 46; radius: 12 }
            }
        }
        KxSkeleton {
            width: parent.width
            height: 300
            radius: 16
        }
    }
}
