import QtQuick
import Tavirelo

// The signed-in devices: the list (this machine first) with sign-out and rename on each row, the count
// against the account's limit, the TV sign-in link on phone, and the account's device rules. Each device has
// at most one sign-out and one rename running; their outcomes show in a snack bar.
Column {
    id: root

    property bool desktop: false

    readonly property var devices: devicesWatch.hasValue ? devicesWatch.value : []
    // A retry keeps the failure on screen, its button busy, until the answer.
    readonly property bool failed: devicesWatch.error !== ""
    readonly property bool renameSupported: renameWatch.hasValue ? renameWatch.value : true
    readonly property var features: featuresWatch.hasValue ? featuresWatch.value : ({ tvLogin: true })
    property var removing: ({})
    property var renaming: ({})
    property var life: ({ alive: true })

    objectName: "devices-view"
    spacing: 12

    Component.onDestruction: life.alive = false

    Watch { id: devicesWatch; provider: "devicesPageListProvider" }
    Watch { id: limitsWatch; provider: "accountLimitsProvider" }
    Watch { id: renameWatch; provider: "deviceRenameSupportedProvider" }
    Watch { id: featuresWatch; provider: "accountFeaturesProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }

    // Fetches the list again; the promise ends with the fetch, whatever its outcome.
    function reload() {
        AccountActions.reload(root, "devices")
        return new Promise(resolve => {
            const done = () => {
                if (devicesWatch.loading)
                    return
                devicesWatch.stateChanged.disconnect(done)
                resolve()
            }
            devicesWatch.stateChanged.connect(done)
            Qt.callLater(done)
        })
    }

    function mark(setName, id, on) {
        const next = Object.assign({}, root[setName])
        if (on)
            next[id] = true
        else
            delete next[id]
        root[setName] = next
    }

    function toast(text) {
        if (text !== "" && life.alive)
            KxDialogs.showSnackBar(root, text)
    }

    function remove(device) {
        if (removing[device.id])
            return
        const life = root.life
        KxDialogs.showKxConfirmDialog(root, device.confirmTitle, device.confirmMessage, "Đăng xuất",
                                      { destructive: true }).then(confirmed => {
            if (!confirmed || !life.alive)
                return
            root.mark("removing", device.id, true)
            AccountActions.removeDevice(root, device.id, device.current, device.title).then(notice => {
                if (!life.alive)
                    return
                root.mark("removing", device.id, false)
                root.toast(notice)
            })
        })
    }

    function rename(device) {
        if (renaming[device.id])
            return
        const life = root.life
        DeviceRenameDialog.show(root, device.name, root.desktop ? "desktop" : "phone").then(name => {
            if (name === undefined || !life.alive)
                return
            root.mark("renaming", device.id, true)
            AccountActions.renameDevice(root, device.id, name).then(notice => {
                if (!life.alive)
                    return
                root.mark("renaming", device.id, false)
                root.toast(notice)
            })
        })
    }

    KxFailureState {
        objectName: "devices-error"
        visible: root.failed
        width: parent.width
        height: visible ? implicitHeight : 0
        layout: root.desktop ? "desktop" : "phone"
        failure: devicesWatch.failure
        failedTitle: "Không tải được danh sách thiết bị"
        networkTitle: "Không có kết nối mạng"
        detail: serviceFailure && !network ? failure.message : ""
        retrying: devicesWatch.loading
        retryAction: () => root.reload()
    }
    Column {
        objectName: "devices-loading"
        visible: !devicesWatch.hasValue && !root.failed
        width: parent.width
        spacing: 10
        Accessible.role: Accessible.Indicator
        Accessible.name: "Đang tải danh sách thiết bị"

        KxSkeleton { width: 160; height: 18 }
        Repeater {
            model: 3
            KxSkeleton { width: root.width; height: root.desktop ? 62 : 58 }
        }
    }
    Item {
        visible: devicesWatch.hasValue && !root.failed
        width: parent.width
        implicitHeight: heading.implicitHeight

        KxText {
            id: heading
            text: "Thiết bị đang dùng"
            font.pixelSize: root.desktop ? 17 : 15
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        KxText {
            objectName: "devices-count"
            anchors.right: parent.right
            anchors.baseline: heading.baseline
            text: root.devices.length + " / " + (limitsWatch.hasValue ? limitsWatch.value.maxDevices : 3)
            color: KxTheme.textMuted
            font.pixelSize: 13
        }
    }
    Repeater {
        model: devicesWatch.hasValue && !root.failed ? root.devices : []

        Rectangle {
            id: row

            required property var modelData

            objectName: "device-" + modelData.id
            width: root.width
            height: Math.max(root.desktop ? 62 : 58, texts.implicitHeight + 20)
            radius: 12
            color: KxTheme.surface

            Column {
                id: texts
                anchors { left: parent.left; leftMargin: 14; right: actions.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                spacing: 2

                KxText {
                    width: parent.width
                    text: row.modelData.title
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                KxText {
                    objectName: "device-meta"
                    width: parent.width
                    text: row.modelData.meta
                    elide: Text.ElideRight
                    color: KxTheme.textMuted
                    font.pixelSize: 12
                }
            }
            Row {
                id: actions
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 8

                KxText {
                    objectName: "device-current-label"
                    visible: row.modelData.current
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Máy này"
                    color: KxTheme.green
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                KxOutlineButton {
                    objectName: "device-rename-" + row.modelData.id
                    visible: root.renameSupported
                    size: KxButtonSize.small
                    label: root.desktop ? "Đổi tên" : "Sửa"
                    semanticLabel: row.modelData.current ? "Đổi tên máy này" : "Đổi tên " + row.modelData.title
                    loading: root.renaming[row.modelData.id] === true
                    enabled: !loading
                    action: () => root.rename(row.modelData)
                }
                KxOutlineButton {
                    objectName: "device-remove-" + row.modelData.id
                    size: KxButtonSize.small
                    label: "Đăng xuất"
                    semanticLabel: row.modelData.current ? "Đăng xuất máy này" : "Đăng xuất " + row.modelData.title
                    loading: root.removing[row.modelData.id] === true
                    enabled: !loading
                    action: () => root.remove(row.modelData)
                }
            }
        }
    }
    KxEmptyState {
        visible: devicesWatch.hasValue && !root.failed && root.devices.length === 0
        width: parent.width
        height: visible ? implicitHeight : 0
        layout: root.desktop ? "desktop" : "phone"
        title: "Chưa có thiết bị nào"
        detail: "Các máy đang đăng nhập tài khoản sẽ hiện ở đây."
    }
    AccountTvLoginLink {
        objectName: "devices-tv-link"
        visible: !root.desktop && devicesWatch.hasValue && !root.failed && root.features.tvLogin
        width: parent.width
        focusable: true
        dash: 4
        gap: 3
        openAction: location => { if (routerWatch.hasValue) routerWatch.value.push(location, null) }
    }
    Rectangle {
        objectName: "devices-rules"
        width: parent.width
        height: rules.implicitHeight + 32
        radius: 14
        color: KxTheme.surfaceLow
        border.width: 1
        border.color: KxTheme.border

        Column {
            id: rules
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10

            Row {
                spacing: 8
                KxIcon { svg: KxIcons.shield; size: 18; color: KxTheme.gold }
                KxText { text: "Quy tắc thiết bị"; font.pixelSize: 14; font.weight: Font.Bold }
            }
            Repeater {
                model: limitsWatch.hasValue ? limitsWatch.value.rules : []

                Item {
                    required property var modelData
                    width: rules.width
                    implicitHeight: rule.implicitHeight

                    Rectangle { x: 2; y: 7; width: 5; height: 5; radius: 2.5; color: KxTheme.textMuted }
                    KxText {
                        id: rule
                        x: 16
                        width: parent.width - 16
                        text: parent.modelData
                        wrapMode: Text.Wrap
                        color: KxTheme.textSoft
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
}
