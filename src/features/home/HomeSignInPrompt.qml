import QtQuick
import Tavirelo

// A rounded block asking the viewer to sign in, with the "Đăng nhập" button.
Rectangle {
    id: root

    property string message
    property var push: null

    implicitHeight: Math.max(label.implicitHeight, button.implicitHeight) + 28
    radius: 14
    color: KxTheme.surface
    border.color: KxTheme.borderSoft

    KxText {
        id: label

        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32 - button.width - 12
        text: root.message
        textStyle: KxTextStyles.itemMeta
        wrapMode: Text.Wrap
    }
    KxOutlineButton {
        id: button

        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 16
        label: "Đăng nhập"
        size: KxButtonSize.small
        action: () => root.push("/dang-nhap")
    }
}
