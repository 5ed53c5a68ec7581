import QtQuick
import Tavirelo

// The router's page for a location that matches no route (or redirects too often): what happened, the
// location asked for, and a way back to "/".
Rectangle {
    id: root

    property var routeState: ({})
    property string message: ""
    property QtObject router: null

    color: KxTheme.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        KxText {
            objectName: "routerErrorMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textStyle: KxTextStyles.sectionTitle
            text: root.message
        }
        KxText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            textStyle: KxTextStyles.itemMeta
            textFormat: Text.PlainText
            text: root.routeState.location ?? ""
        }
        KxPrimaryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Về trang chủ"
            action: () => root.router.go("/")
        }
    }
}
