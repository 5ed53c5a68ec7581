import QtQuick
import Tavirelo

// "Đăng nhập TV: quét mã QR trên TV" in a dashed box; opens the page that approves a TV's sign-in. The
// devices page's form takes the keyboard focus and shows the focus ring.
Item {
    id: root

    property var openAction: null
    property bool focusable: false
    property real dash: 3
    property real gap: 3

    implicitHeight: 52
    activeFocusOnTab: focusable

    function run() {
        if (openAction)
            openAction("/xac-nhan-tv")
    }

    AccountDashedBox {
        anchors.fill: parent
        dash: root.dash
        gap: root.gap
        color: root.focusable ? KxTheme.border : KxTheme.borderStrong
    }
    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        KxIcon { svg: KxIcons.qr; size: 20; color: KxTheme.gold; anchors.verticalCenter: parent.verticalCenter }
        KxText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Đăng nhập TV: quét mã QR trên TV"
            font.pixelSize: 14
        }
    }
    KxFocusRing { visible: root.focusable && root.activeFocus; contentRadius: 12 }
    TapHandler { onTapped: root.run() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space || event.key === Qt.Key_Select) {
            root.run()
            event.accepted = true
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: "Đăng nhập TV: quét mã QR trên TV"
    Accessible.onPressAction: root.run()
}
