import QtQuick
import Tavirelo

// A rounded text button of the player: 36 high when compact, else 40; primary = gold with dark text,
// otherwise transparent with a thin border and light text.
Rectangle {
    id: root

    property string label
    property var action: null
    property bool primary: false
    property bool compact: false

    function tap() {
        if (action)
            action()
    }

    implicitWidth: caption.implicitWidth + (compact ? 32 : 40)
    implicitHeight: compact ? 36 : 40
    radius: height / 2
    color: primary ? (area.containsMouse ? KxTheme.goldHover : KxTheme.gold)
                   : (area.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
    border.width: primary ? 0 : 1
    border.color: KxTheme.borderStrong

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.tap()

    KxText {
        id: caption
        anchors.centerIn: parent
        text: root.label
        font.pixelSize: root.compact ? 14 : 15
        font.weight: Font.DemiBold
        color: root.primary ? KxTheme.textOnGold : KxTheme.textPrimary
        Accessible.ignored: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tap()
    }
}
