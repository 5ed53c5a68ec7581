import QtQuick
import Tavirelo

// A full-width dark box of VipInfoRow lines, `gap` apart.
Rectangle {
    id: root

    default property alias rows: column.data
    property real padding: 16
    property real gap: 10

    implicitHeight: column.implicitHeight + 2 * padding
    radius: 14
    color: KxTheme.surfaceLow
    border.width: 1
    border.color: KxTheme.borderSoft

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: root.gap
    }
}
