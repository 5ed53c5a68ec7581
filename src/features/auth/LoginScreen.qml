import QtQuick
import Tavirelo

// The sign-in route "/dang-nhap": the sign-in form, which can switch to registration in place.
AuthFormView {
    property var routeState: ({})

    mode: "login"
}
