import QtQuick
import Tavirelo

// A failure inside a section: the alert icon, the message and "Thử lại" on one tappable card; while `busy`
// (the retry runs) a spinner stands in for "Thử lại" and taps do nothing.
Rectangle {
    id: root

    property string message
    property var retryAction: null
    property bool busy: false

    function tryAgain() {
        if (root.retryAction && !root.busy)
            root.retryAction()
    }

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
        objectName: "account-inline-retry"
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        opacity: root.busy ? 0 : 1
        text: "Thử lại"
        color: KxTheme.gold
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    KxSpinner {
        objectName: "account-inline-busy"
        visible: root.busy
        anchors.centerIn: retry
        size: 18
        color: KxTheme.gold
    }
    TapHandler { onTapped: root.tryAgain() }
    HoverHandler { cursorShape: root.busy ? Qt.ArrowCursor : Qt.PointingHandCursor }
    Accessible.role: Accessible.Button
    Accessible.name: root.message + ", Thử lại"
    Accessible.onPressAction: root.tryAgain()
}
