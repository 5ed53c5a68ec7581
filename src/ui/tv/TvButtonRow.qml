import QtQuick

// A row of TV buttons aligned to the left, 14 apart, scaled down as a whole when it is wider than the row.
Item {
    id: root

    default property alias buttons: row.data

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight * row.scale

    Row {
        id: row
        transformOrigin: Item.TopLeft
        scale: root.width > 0 && implicitWidth > root.width ? root.width / implicitWidth : 1
        spacing: 14
    }
}
