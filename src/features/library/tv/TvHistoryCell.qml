import QtQuick
import Tavirelo

// An episode of the TV history: the 16:9 picture with the watched share in gold along its bottom, the
// title, what is left and where it was watched; select opens the episode again. With a remove action an
// icon button beside it takes the title out of the history.
FocusScope {
    id: root

    required property var entry
    property var openAction: null
    property var removeAction: null

    objectName: "tv-hist-cell"
    implicitHeight: 120

    KxTvFocusable {
        id: card

        objectName: "tv-hist-" + root.entry.episodeId
        width: parent.width - (remove.visible ? remove.width + 12 : 0)
        height: parent.height
        focus: true
        padding: 0
        radius: 14
        focusScale: 1.02
        semanticLabel: "Xem tiếp " + root.entry.title
        action: () => { if (root.openAction) root.openAction(root.entry) }

        contentItem: Rectangle {
            radius: 14
            color: KxTheme.surface

            KxRoundedClip {
                id: thumb

                x: 10
                y: 10
                height: parent.height - 20
                width: height * 16 / 9
                radius: 10

                KxNetworkImage {
                    anchors.fill: parent
                    source: root.entry.image
                    displayWidth: thumb.width
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width * Math.max(0, Math.min(1, root.entry.progress))
                    height: 3
                    color: KxTheme.gold
                }
            }
            Column {
                anchors { left: thumb.right; leftMargin: 14; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 4

                KxText {
                    width: parent.width
                    text: root.entry.title
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                KxText {
                    width: parent.width
                    text: root.entry.meta
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: KxTheme.textMuted
                    elide: Text.ElideRight
                }
                KxText {
                    width: parent.width
                    visible: root.entry.sub !== ""
                    text: root.entry.sub
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: KxTheme.textFaint
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
    KxTvButton {
        id: remove

        objectName: "tv-hist-remove"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        visible: root.removeAction !== null
        icon: KxIcons.close
        semanticLabel: "Xóa " + root.entry.movieTitle + " khỏi lịch sử"
        action: root.removeAction === null ? null : () => root.removeAction(root.entry)
    }
}
