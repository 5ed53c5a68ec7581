import QtQuick
import QtQuick.Templates as T
import Tavirelo

// "/thiet-bi" on the TV layout: the signed-in devices as tiles (this machine first) beside the rules panel.
// OK on a tile opens the device's dialog: rename with the on-screen keyboard, sign out, or close. A device
// has at most one rename or sign-out running; every outcome is the panel's message.
TvAccountPage {
    id: root

    readonly property var devices: devicesWatch.hasValue ? devicesWatch.value : []
    readonly property bool failed: devicesWatch.error !== "" && !devicesWatch.hasValue
    readonly property string phase: failed ? "error" : !devicesWatch.hasValue ? "loading" : devices.length === 0 ? "empty" : "list"
    readonly property var limits: limitsWatch.hasValue ? limitsWatch.value : ({ maxDevices: 3, rules: [] })
    readonly property bool renameSupported: renameWatch.hasValue ? renameWatch.value : true
    property var busy: ({})
    property string message
    property var life: ({ alive: true })
    // The device whose tile had the focus last.
    property string focusId

    objectName: "tv-devices"
    title: "Thiết bị"
    subtitle: "Bấm OK vào một máy để đổi tên hoặc đăng xuất"

    Component.onDestruction: life.alive = false

    Watch { id: devicesWatch; provider: "devicesPageListProvider" }
    Watch { id: limitsWatch; provider: "accountLimitsProvider" }
    Watch { id: renameWatch; provider: "deviceRenameSupportedProvider" }

    // Back takes the focus with an error or an empty list; with the list, the tile that had it before the
    // list was read again, else the first. Never from an open dialog, never from a tile that has it.
    onPhaseChanged: placeFocus()
    Component.onCompleted: placeFocus()

    function placeFocus() {
        if (T.Overlay.overlay && KxFocus.focusIsWithin(T.Overlay.overlay))
            return
        const holder = Window.window ? Window.window.activeFocusItem : null
        if (phase === "error" || phase === "empty") {
            backButton().forceActiveFocus()
            return
        }
        if (phase !== "list" || tiles.count === 0 || (holder && holder.deviceId !== undefined && KxFocus.focusIsWithin(root)))
            return
        let tile = tiles.itemAt(0)
        for (let i = 0; i < tiles.count; ++i) {
            if (tiles.itemAt(i) && tiles.itemAt(i).deviceId === focusId)
                tile = tiles.itemAt(i)
        }
        if (tile)
            tile.forceActiveFocus()
    }

    function backButton() {
        return KxFocus.firstFocusableIn(root)
    }

    function say(text) {
        if (life.alive)
            message = text
    }

    function mark(id, on) {
        const next = Object.assign({}, busy)
        if (on)
            next[id] = true
        else
            delete next[id]
        busy = next
    }

    function open(device) {
        const buttons = []
        if (renameSupported)
            buttons.push({ key: "tv-device-rename", label: "Đổi tên", value: "rename" })
        buttons.push({ key: "tv-device-remove", label: device.current ? "Đăng xuất TV này" : "Đăng xuất thiết bị", value: "remove" })
        buttons.push({ key: "tv-device-close", label: "Đóng", value: null })
        const life = root.life
        return TvAccount.showDialog(root, device.title, device.meta, buttons).then(choice => {
            if (!life.alive)
                return
            root.placeFocus()
            if (choice === "rename")
                rename(device)
            else if (choice === "remove")
                remove(device)
        })
    }

    function rename(device) {
        if (busy[device.id])
            return
        const life = root.life
        TvTextEntry.show(root, device.name, 60, "Đổi tên thiết bị",
                         { suggestions: ["Phòng khách", "Phòng ngủ", "Phòng bếp", "TV nhà"] }).then(text => {
            if (!life.alive)
                return
            root.placeFocus()
            if (text === null || root.busy[device.id])
                return
            const outcome = AccountActions.renameOutcome(device.name, text)
            if (outcome.error !== undefined) {
                root.say(outcome.error)
                return
            }
            if (outcome.name === undefined)
                return
            root.mark(device.id, true)
            AccountActions.renameDevice(root, device.id, outcome.name).then(notice => {
                if (!life.alive)
                    return
                root.mark(device.id, false)
                root.say(notice)
            })
        })
    }

    function remove(device) {
        if (busy[device.id])
            return
        const life = root.life
        KxDialogs.showKxConfirmDialog(root, device.confirmTitle, device.confirmMessage, "Đăng xuất",
                                      { destructive: true, layout: "tv" }).then(confirmed => {
            if (!life.alive)
                return
            root.placeFocus()
            if (!confirmed || root.busy[device.id])
                return
            root.mark(device.id, true)
            AccountActions.removeDevice(root, device.id, device.current, device.title).then(notice => {
                if (!life.alive)
                    return
                root.mark(device.id, false)
                if (notice !== "")
                    root.say(notice)
            })
        })
    }

    Loader {
        active: root.phase === "error"
        anchors.centerIn: parent
        width: parent.width
        sourceComponent: KxFailureState {
            objectName: "tv-devices-error"
            layout: "tv"
            failure: devicesWatch.failure
            failedTitle: "Không tải được danh sách thiết bị"
            networkTitle: "Không có kết nối mạng"
            detail: serviceFailure && !network ? failure.message : ""
            retrying: devicesWatch.loading
            retryAction: () => AccountActions.reload(root, "devices")
        }
        onLoaded: root.placeFocus()
    }
    KxLoadingState {
        objectName: "tv-devices-loading"
        visible: root.phase === "loading"
        anchors.fill: parent
        variant: KxLoadingVariant.list
        layout: "tv"
        label: "Đang tải"
    }
    KxEmptyState {
        objectName: "tv-devices-empty"
        visible: root.phase === "empty"
        anchors.centerIn: parent
        width: parent.width
        layout: "tv"
        title: "Chưa có thiết bị nào"
        detail: "Các máy đang đăng nhập tài khoản sẽ hiện ở đây."
    }

    Item {
        visible: root.phase === "list"
        anchors.fill: parent

        Flickable {
            id: list

            anchors { left: parent.left; right: rulesPanel.left; rightMargin: 24; top: parent.top; bottom: parent.bottom }
            contentHeight: tileColumn.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            TvFocusReveal { flickable: list }

            Column {
                id: tileColumn

                x: 8
                y: 8
                width: list.width - 16
                spacing: 12

                Repeater {
                    id: tiles

                    model: root.phase === "list" ? root.devices : []

                    TvAccountTile {
                        required property var modelData

                        readonly property string deviceId: modelData.id

                        objectName: "tv-device-" + modelData.id
                        width: tileColumn.width
                        height: 76
                        title: modelData.title
                        subtitle: root.busy[modelData.id] ? "Đang xử lý..." : modelData.meta
                        trailing: modelData.current ? "Máy này" : ""
                        action: () => root.open(modelData)
                        onActiveFocusChanged: if (activeFocus) root.focusId = deviceId
                    }
                    onItemAdded: index => { if (index === count - 1 && count === root.devices.length) root.placeFocus() }
                }
            }
        }
        Flickable {
            id: rulesPanel

            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: 340
            contentHeight: rules.height + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Rectangle {
                id: rules

                objectName: "tv-devices-rules"
                y: 8
                width: parent.width
                height: rulesColumn.implicitHeight + 40
                radius: 18
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border

                Column {
                    id: rulesColumn

                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 12

                    KxText {
                        objectName: "tv-devices-count"
                        width: parent.width
                        text: "Thiết bị đang dùng: " + root.devices.length + " / " + root.limits.maxDevices
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { weight: 700; size: 18; color: KxTheme.textPrimary }
                    }
                    KxText {
                        objectName: "tv-devices-message"
                        visible: root.message !== ""
                        width: parent.width
                        text: root.message
                        wrapMode: Text.Wrap
                        textStyle: KxTextStyle { weight: 600; size: 16; color: KxTheme.gold }
                    }
                    Repeater {
                        model: root.limits.rules

                        KxText {
                            required property string modelData
                            width: rulesColumn.width
                            text: modelData
                            wrapMode: Text.Wrap
                            textStyle: KxTextStyle { size: 15; color: KxTheme.textMuted }
                        }
                    }
                }
            }
        }
    }
}
