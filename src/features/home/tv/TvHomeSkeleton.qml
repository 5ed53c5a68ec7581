import QtQuick
import Tavirelo

// The TV home before its first feed: placeholders shaped like the hero (a tag, the title, two lines, the
// buttons and the picture) and a row of four continue cards under its title.
Item {
    objectName: "tv-home-skeleton"

    Column {
        x: 48
        y: 40
        width: parent.width - 96 - 520 - 40
        spacing: 14

        KxSkeleton { width: 64; height: 24; radius: 6 }
        KxSkeleton { width: parent.width * 0.8; height: 40; radius: 8 }
        KxSkeleton { width: parent.width; height: 18; radius: 6 }
        KxSkeleton { width: parent.width * 0.7; height: 18; radius: 6 }
        Item { width: 1; height: 8 }
        Row {
            spacing: 14
            KxSkeleton { width: 170; height: 56; radius: 14 }
            KxSkeleton { width: 130; height: 56; radius: 14 }
        }
    }
    KxSkeleton { x: parent.width - 48 - 520; y: 40; width: 520; height: 292; radius: 18 }
    Column {
        x: 48
        y: 40 + 292 + 32
        spacing: 14

        KxSkeleton { width: 180; height: 24; radius: 6 }
        Row {
            spacing: 22
            Repeater {
                model: 4
                KxSkeleton { width: 260; height: 146; radius: 14 }
            }
        }
    }
}
