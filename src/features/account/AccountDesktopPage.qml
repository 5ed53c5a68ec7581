import QtQuick
import QtQuick.Controls
import Tavirelo

// The frame of the desktop account sub-pages: a scrolling page, 32 at the sides, 20 above and 40 below; the
// content at most 1240 wide, centred at the top: the header, a 20-pixel gap, the body.
//
//     AccountDesktopPage { title: "Thiết bị"; DevicesView { width: parent.width } }
Flickable {
    id: root

    property string title
    default property alias body: bodyColumn.data

    contentHeight: column.implicitHeight + 60
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        width: Math.max(0, Math.min(1240, root.width - 64))
        x: (root.width - width) / 2
        y: 20
        spacing: 20

        AccountDesktopHeader { width: parent.width; title: root.title }
        Column {
            id: bodyColumn
            width: parent.width
        }
    }
}
