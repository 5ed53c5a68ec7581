import QtQuick
import Tavirelo

// Rows of one settings list stacked in a rounded card; each row draws the 1-pixel divider above itself when
// a shown row stands before it, so a row that hides itself leaves no double line.
//
//     SettingsCard { SettingsToggleRow { ... } SettingsValueRow { ... } }
Rectangle {
    id: root

    default property alias rows: column.data

    implicitHeight: column.implicitHeight
    radius: 14
    color: KxTheme.surface

    // A row's hover highlight keeps to the rounded corners.
    KxRoundedClip {
        width: parent.width
        height: column.implicitHeight
        radius: root.radius

        Column {
            id: column
            width: parent.width
        }
    }
}
