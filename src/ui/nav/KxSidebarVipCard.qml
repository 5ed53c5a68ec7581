import QtQuick
import Tavirelo

// The VIP card at the foot of the desktop sidebar: a title and a subtitle; with a tap action it is a
// focusable button, without one it takes no focus.
Item {
    id: root

    property string title
    property string subtitle
    property var tapAction: null

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    Component {
        id: cardBox

        Rectangle {
            implicitWidth: column.implicitWidth + 28
            implicitHeight: column.implicitHeight + 28
            color: "#ff1d1b0d"
            border.width: 1
            border.color: "#ff6b5a1e"
            radius: 14

            Column {
                id: column
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
                spacing: 4

                KxText {
                    textStyle: KxTextStyle { size: 14; weight: 800; color: KxTheme.gold }
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.title
                }
                KxText {
                    textStyle: KxTextStyle { size: 12; color: "#ffeae0be" }
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: root.subtitle
                }
            }
        }
    }

    KxTvFocusable {
        id: card
        anchors.fill: parent
        visible: root.tapAction !== null
        enabled: visible
        focusPolicy: visible ? Qt.TabFocus : Qt.NoFocus
        radius: 14
        focusScale: 1
        ringWidth: 2
        ringGap: 1
        semanticLabel: root.title
        action: root.tapAction
        padding: 0
        contentItem: Loader { sourceComponent: cardBox }
    }

    Loader {
        anchors.fill: parent
        active: root.tapAction === null
        sourceComponent: cardBox
    }
}
