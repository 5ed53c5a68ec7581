import QtQuick
import Tavirelo

// The TV button that opens the account sign-in page on top of the current one.
KxTvButton {
    objectName: "tv-login-use-account"

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    label: "Đăng nhập bằng mật khẩu"
    icon: KxIcons.user
    action: router ? () => router.push("/dang-nhap-tai-khoan-tv", null) : null

    Watch { id: routerWatch; provider: "routerProvider" }
}
