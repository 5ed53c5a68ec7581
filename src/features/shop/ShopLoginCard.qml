import QtQuick
import Tavirelo

// Signed out: what signing in gives, and "Đăng nhập".
Rectangle {
    id: root

    signal signIn()

    objectName: "shop-login-card"
    implicitHeight: Math.max(text.implicitHeight, button.height) + 32
    radius: 14
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.border

    KxText {
        id: text

        anchors { left: parent.left; right: button.left; margins: 16; verticalCenter: parent.verticalCenter }
        text: "Đăng nhập để xem cảnh giới, linh thạch và mua vật phẩm."
        textStyle: KxTextStyles.body
        wrapMode: Text.Wrap
    }
    ShopSmallButton {
        id: button

        objectName: "shop-login"
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        label: "Đăng nhập"
        filled: true
        action: () => root.signIn()
    }
}
