import QtQuick
import Tavirelo

// An action under a message of the in-page player: a fully rounded label, gold with dark text when primary,
// dark green-grey with light text otherwise.
Rectangle {
    id: root

    property string label
    property bool primary: false

    signal tapped()

    implicitWidth: caption.implicitWidth + 36
    implicitHeight: 40
    radius: height / 2
    color: primary ? (area.containsMouse ? KxTheme.goldHover : KxTheme.gold) : (area.containsMouse ? "#ff33443b" : "#ff26332d")
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: tapped()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            root.tapped()
        }
    }

    SharedText {
        id: caption
        anchors.centerIn: parent
        text: root.label
        weight: Font.Bold
        size: 14
        lineHeight: 1
        color: root.primary ? KxTheme.textOnGold : KxTheme.textPrimary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
    KxFocusRing {
        visible: root.activeFocus
        contentRadius: root.radius
        gap: 2
        ringWidth: 2
    }
}
