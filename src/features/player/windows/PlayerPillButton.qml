import QtQuick
import Tavirelo

// A rounded text button of the player, 40 high (36 when compact): gold with dark text when primary, otherwise
// outlined with light text.
Rectangle {
    id: root

    property string label
    property var action: null
    property bool primary: false
    property bool compact: false

    function activate() {
        if (root.action)
            root.action()
    }

    implicitWidth: text.implicitWidth + (compact ? 32 : 40)
    implicitHeight: compact ? 36 : 40
    radius: height / 2
    color: primary ? (mouse.containsMouse ? KxTheme.goldHover : KxTheme.gold)
                   : (mouse.containsMouse ? KxTheme.hoverOverlay : "transparent")
    border.width: primary ? 0 : 1
    border.color: KxTheme.borderStrong

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    PlayerText {
        id: text
        anchors.centerIn: parent
        text: root.label
        size: root.compact ? 13 : 14
        font.weight: Font.DemiBold
        color: root.primary ? KxTheme.textOnGold : KxTheme.textPrimary
        Accessible.ignored: true
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }
}
