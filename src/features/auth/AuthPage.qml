import QtQuick
import Tavirelo

// The page frame of the phone and desktop sign-in pages: its views in a column stretched to the width,
// `gap` apart, always scrollable. A footer sits at the bottom edge while the content is shorter than the
// page and follows it otherwise. With a maximum width the column is centred at the top.
AuthBackScope {
    id: root

    default property list<Item> content
    property real gap: 16
    property Item footer: null
    property real maximumWidth: Infinity
    property real padding: 24
    property real topPadding: padding
    property real bottomPadding: padding
    property real leftPadding: padding
    property real rightPadding: padding
    readonly property alias flickable: flickable

    // Each child takes the holder's width.
    function stretch(holder) {
        for (let i = 0; i < holder.children.length; ++i)
            holder.children[i].width = Qt.binding(() => holder.width)
    }

    readonly property real columnHeight: column.implicitHeight + (footer ? gap + footer.implicitHeight : 0)

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    Flickable {
        id: flickable
        anchors.fill: parent
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        contentHeight: Math.max(height, root.topPadding + root.columnHeight + root.bottomPadding)
        clip: true

        Item {
            id: frame
            width: Math.min(flickable.width, root.maximumWidth)
            height: flickable.contentHeight
            x: (flickable.width - width) / 2

            Column {
                id: column
                x: root.leftPadding
                y: root.topPadding
                width: frame.width - root.leftPadding - root.rightPadding
                spacing: root.gap
                children: root.content
                onChildrenChanged: root.stretch(this)
            }

            Item {
                id: footerSlot
                objectName: "auth-page-footer"
                x: root.leftPadding
                width: column.width
                height: root.footer ? root.footer.implicitHeight : 0
                y: frame.height - root.bottomPadding - height
                children: root.footer ? [root.footer] : []
                onChildrenChanged: root.stretch(this)
            }
        }
    }
}
