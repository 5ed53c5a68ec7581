import QtQuick
import Tavirelo

// The heading of a desktop account sub-page: back (pops, else goes to "/tai-khoan"), then the title.
Item {
    id: root

    property string title

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    implicitHeight: 40

    Watch { id: routerWatch; provider: "routerProvider" }
    AccountNav { id: nav }

    KxIconButton {
        id: back
        objectName: "account-page-back"
        icon: KxIcons.back
        label: "Quay lại"
        size: 40
        iconSize: 20
        color: KxTheme.textPrimary
        action: () => nav.back(root.router)
    }
    KxText {
        anchors { left: back.right; leftMargin: 8; right: parent.right; verticalCenter: parent.verticalCenter }
        text: root.title
        elide: Text.ElideRight
        font.pixelSize: 26
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
