import QtQuick
import Tavirelo

// The registration route "/dang-ky": the form in registration mode on phone and desktop; on the TV layout
// a page that sends the user to another device.
LayoutSwitch {
    property var routeState: ({})

    phone: Component { AuthFormView { mode: "register" } }
    tv: Component { TvRegisterInfo {} }
}
