import QtQuick
import Tavirelo

// A page whose feature is not built yet: says so on the app background.
Rectangle {
    property var routeState: ({})

    color: KxTheme.background

    KxText {
        objectName: "placeholderText"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, implicitWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textStyle: KxTextStyles.sectionTitle
        text: "Trang này đang được xây dựng."
    }
}
