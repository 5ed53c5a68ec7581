import QtQuick
import Tavirelo

// The phone title page while the title loads: the banner's block, then the title, tags, description, play
// button and the first episodes as pulsing blocks, in a list that does not scroll.
Flickable {
    id: root

    objectName: "movie-detail-skeleton"
    interactive: false
    contentHeight: column.height
    clip: true

    Column {
        id: column

        width: root.width
        spacing: 16

        KxSkeleton {
            width: parent.width
            height: 230
            radius: 0
        }
        Column {
            x: 16
            width: parent.width - 32
            spacing: 10

            KxSkeleton { width: 0.7 * parent.width; height: 28; radius: 8 }
            Row {
                spacing: 6
                Repeater {
                    model: [56, 80, 90]
                    KxSkeleton {
                        required property int modelData
                        width: modelData
                        height: 20
                        radius: 6
                    }
                }
            }
            Repeater {
                model: [1, 1, 0.6]
                KxSkeleton {
                    required property real modelData
                    width: modelData * parent.width
                    height: 14
                    radius: 6
                }
            }
            KxSkeleton { width: parent.width; height: 48 }
            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: 4
                    KxSkeleton { width: parent.width; height: 70 }
                }
            }
        }
    }
}
