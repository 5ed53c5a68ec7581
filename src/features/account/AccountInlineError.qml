import QtQuick
import Tavirelo

// A failure inside a section: the alert icon, the message and "Thử lại" on one tappable card.
Rectangle {
    id: root

    property string message
    property var retryAction: null

    implicitHeight: Math.max(52, text.implicitHeight + 24)
    radius: 12
    color: KxTheme.surface

    KxIcon {
        id: icon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        svg: KxIcons.alert
        size: 20
        color: KxTheme.error
    }
    KxText {
        id: text
        anchors { left: icon.right; leftMargin: 10; right: retry.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        text: root.message
        wrapMode: Text.Wrap
        font.pixelSize: 13
    }
    KxText {
        id: retry
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        text: "Thử lại"
        color: KxTheme.gold
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    TapHandler { onTapped: if (root.retryAction) root.retryAction() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.role: Accessible.Button
    Accessible.name: root.message + ", Thử lại"
    Accessible.onPressAction: if (root.retryAction) root.retryAction()
}
