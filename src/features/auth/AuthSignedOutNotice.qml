import QtQuick
import Tavirelo

// Why the user was signed out (a revoked session, a locked account), above the sign-in fields.
Rectangle {
    id: root

    property string message

    objectName: "auth-signed-out-notice"
    implicitWidth: 320
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: "#ff2a1512"
    border.width: 1
    border.color: "#ff7a3326"

    Row {
        id: row
        x: 12
        y: 12
        width: root.width - 24
        spacing: 10

        KxIcon {
            svg: KxIcons.alert
            size: 20
            color: "#fff2b5a3"
        }
        KxText {
            width: row.width - 30
            text: root.message
            wrapMode: Text.Wrap
            textStyle: KxTextStyle { size: 13; lineHeight: 1.5; color: "#fff2b5a3" }
        }
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
}
