import QtQuick
import Tavirelo

// A device on the account page: its title and when it was last used; "Máy này" for this machine, a small
// "Đăng xuất" button for any other (which asks first, and waits while that sign-out runs). Desktop rows are a
// little larger.
Rectangle {
    id: root

    // { id, title, meta, current } of accountDeviceListProvider.
    required property var modelData
    readonly property var device: modelData
    property bool desktop: false
    // The list's AccountNav: it knows which devices' sign-out runs.
    required property AccountNav nav

    objectName: "account-device-" + device.id

    implicitHeight: desktop ? 60 : 58
    radius: 12
    color: KxTheme.surface

    Column {
        anchors { left: parent.left; leftMargin: 14; right: trailing.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 2

        KxText {
            width: parent.width
            text: root.device.title ?? ""
            elide: Text.ElideRight
            font.pixelSize: root.desktop ? 14 : 13
            font.weight: Font.DemiBold
        }
        KxText {
            objectName: "account-device-meta"
            width: parent.width
            text: root.device.meta ?? ""
            elide: Text.ElideRight
            color: KxTheme.textMuted
            font.pixelSize: 12
        }
    }
    Item {
        id: trailing
        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
        width: root.device.current ? here.implicitWidth : remove.implicitWidth
        height: parent.height

        KxText {
            id: here
            objectName: "account-device-current"
            visible: root.device.current === true
            anchors.verticalCenter: parent.verticalCenter
            text: "Máy này"
            color: KxTheme.green
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        KxOutlineButton {
            id: remove
            objectName: "account-device-remove-" + root.device.id
            visible: !root.device.current
            anchors.verticalCenter: parent.verticalCenter
            label: "Đăng xuất"
            buttonHeight: root.desktop ? 34 : 36
            radius: root.desktop ? 9 : 10
            fontSize: root.desktop ? 13 : 12
            paddingX: 12
            semanticLabel: "Đăng xuất " + root.device.title
            loading: root.nav.removing[root.device.id] === true
            enabled: !loading
            action: () => root.nav.confirmRemoveDevice(root, root.device)
        }
    }
}
