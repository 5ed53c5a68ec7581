import QtQuick
import Tavirelo

// A message filling the in-page player's frame: an optional spinner, the text centred, and the actions
// under it; a close button at the top right and a back button at the top left when offered. Compact (the
// mini window) has smaller sizes, fewer lines, and neither actions nor a back button. With `tappable` a tap
// anywhere on the frame, beside the text too, runs `tapped`.
Item {
    id: root

    property bool compact: false
    property string text
    property bool spinner: false
    property bool tappable: false
    property bool closable: false
    property bool backShown: false
    // The action pills (SharedPill).
    default property alias actions: actionFlow.data

    signal tapped()
    signal closeRequested()
    signal back()

    MouseArea {
        objectName: "shared-message-tap"
        anchors.fill: parent
        enabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapped()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * (root.compact ? 44 : 56)
        spacing: root.compact ? 8 : 12

        KxSpinner {
            objectName: "shared-message-spinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.spinner
            size: root.compact ? 20 : 28
            color: KxTheme.gold
            semanticLabel: root.text
        }
        SharedText {
            objectName: "shared-message-text"
            width: parent.width
            text: root.text
            size: root.compact ? 12 : 14
            weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: root.compact ? 4 : 6
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Flow {
            id: actionFlow
            objectName: "shared-message-actions"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, rowWidth)
            visible: !root.compact
            topPadding: rowWidth > 0 ? 4 : -parent.spacing
            spacing: 10

            // The shown actions side by side.
            readonly property real rowWidth: {
                let sum = 0
                for (let i = 0; i < children.length; ++i) {
                    if (children[i].visible)
                        sum += children[i].implicitWidth + (sum > 0 ? spacing : 0)
                }
                return sum
            }
        }
    }

    SharedRoundButton {
        objectName: "shared-message-close"
        visible: root.closable
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6 - inset
        anchors.rightMargin: 6 - inset
        label: "Đóng trình phát"
        icon: KxIcons.close
        size: root.compact ? 28 : 36
        onTapped: root.closeRequested()
    }

    SharedBackButton {
        visible: root.backShown && !root.compact
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.topMargin: 6 - inset
        anchors.leftMargin: 6 - inset
        onTapped: root.back()
    }
}
