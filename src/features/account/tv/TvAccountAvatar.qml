import QtQuick
import Tavirelo

// The user's picture on the TV account views, cropped to cover a rounded square, or the app's logo mark
// when the user has none.
Item {
    id: root

    property string source
    property real size: 96
    property real radius: 24

    width: size
    height: size

    KxRoundedClip {
        anchors.fill: parent
        visible: root.source !== ""
        radius: root.radius

        KxNetworkImage {
            objectName: "tv-account-avatar"
            anchors.fill: parent
            source: root.source
            displayWidth: root.size
            semanticLabel: "Ảnh đại diện"
        }
    }
    KxLogoMark {
        objectName: "tv-account-logo"
        visible: root.source === ""
        size: root.size
        radius: root.radius
    }
}
