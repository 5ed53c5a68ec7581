import QtQuick
import Tavirelo

// A TV sign-in page for what a TV cannot type comfortably: the explanation, then "Đăng nhập bằng mã QR"
// (focused first) and "Quay lại", and the support channels in a box.
TvAuthShell {
    id: page

    property string supportIntro

    actions: [
        KxTvButton {
            objectName: "auth-tv-qr-login"
            label: "Đăng nhập bằng mã QR"
            autofocus: true
            action: () => { if (page.router) page.router.go("/dang-nhap-tv") }
        },
        KxTvButton {
            objectName: "auth-back"
            label: "Quay lại"
            action: () => page.back()
        }
    ]
    support: Component {
        SupportLinks {
            intro: page.supportIntro
            boxed: true
        }
    }
}
