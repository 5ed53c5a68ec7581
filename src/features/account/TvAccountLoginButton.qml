import QtQuick
import Tavirelo

// The TV button that opens the account sign-in page on top of the current one; `autofocus` gives it the
// focus. In a place narrower than itself it shrinks to fit, never grows.
KxTvButton {
    objectName: "tv-login-use-account"

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    label: "Đăng nhập bằng mật khẩu"
    icon: KxIcons.user
    scale: parent && parent.width > 0 && implicitWidth > parent.width ? parent.width / implicitWidth : 1
    action: router ? () => router.push("/dang-nhap-tai-khoan-tv", null) : null

    Watch { id: routerWatch; provider: "routerProvider" }
}
