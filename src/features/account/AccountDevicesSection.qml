import QtQuick
import Tavirelo

// The account page's devices: the header "Thiết bị đang dùng" with the count ("› " until the list loads,
// then "2 / 3 ›"), which opens the devices page; the rows (or placeholders, or the inline error, busy while
// its retry runs); and the TV sign-in link when it is on.
Column {
    id: root

    property bool tvLink: true
    property var openAction: null

    readonly property bool loaded: devices.hasValue && devices.error === ""
    readonly property var list: devices.hasValue ? devices.value : []
    readonly property int maxDevices: limits.hasValue ? limits.value.maxDevices : 3

    spacing: 10

    AccountNav { id: devicesNav }
    Watch { id: devices; provider: "accountDeviceListProvider" }
    Watch { id: limits; provider: "accountLimitsProvider" }

    Item {
        objectName: "account-devices-header"
        width: parent.width
        implicitHeight: title.implicitHeight + 4

        KxText {
            id: title
            text: "Thiết bị đang dùng"
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        KxText {
            objectName: "account-devices-count"
            anchors.right: parent.right
            anchors.baseline: title.baseline
            text: root.loaded ? root.list.length + " / " + root.maxDevices + " ›" : "› "
            color: KxTheme.textMuted
            font.pixelSize: 13
        }
        TapHandler { onTapped: if (root.openAction) root.openAction("/thiet-bi") }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Accessible.role: Accessible.Button
        Accessible.name: "Quản lý thiết bị"
        Accessible.onPressAction: if (root.openAction) root.openAction("/thiet-bi")
    }
    Repeater {
        model: !devices.hasValue && devices.error === "" ? 2 : 0
        KxSkeleton { width: root.width; height: 58; radius: 12 }
    }
    AccountInlineError {
        objectName: "account-devices-error"
        visible: devices.error !== ""
        width: parent.width
        message: "Không tải được danh sách thiết bị"
        busy: devices.loading
        retryAction: () => AccountActions.reload(root, "devices")
    }
    Repeater {
        model: root.loaded ? root.list : []
        AccountDeviceRow { width: root.width; nav: devicesNav }
    }
    AccountTvLoginLink {
        objectName: "account-tv-link"
        visible: root.tvLink
        width: parent.width
        openAction: root.openAction
    }
}
