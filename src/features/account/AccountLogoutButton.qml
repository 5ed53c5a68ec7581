import QtQuick
import Tavirelo

// The page's sign-out: a full-width transparent button, "Đăng xuất" in the error colour.
KxButtonBase {
    objectName: "account-logout"
    label: "Đăng xuất"
    colors: KxButtonColors.text(true)
    fullWidth: true
    buttonHeight: 48
}
