import QtQuick
import Tavirelo

// The page "/gioi-han-thiet-bi", pushed by a sign-in refused because the account already has a device of
// this kind: the three slots with the one to take over marked, then either the same sign-in again, signing
// the old device out, or giving up. The phone and desktop layouts share one page design and, with the TV
// layout, one state (busy, the error).
Item {
    id: root

    property var routeState: ({})

    objectName: "device-limit-screen"

    property bool busy: false
    property string generalError
    // Shared with the answers of requests still running, which must not touch a view that is gone.
    property var life: ({ alive: true })

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property string word: limit.deviceWord
    readonly property string heading: "Tài khoản đã có một " + word
    readonly property string replaceLabel: "Đăng xuất " + word + " cũ, tiếp tục"
    readonly property string cancelLabel: "Hủy, không đăng nhập máy này"

    Watch { id: routerWatch; provider: "routerProvider" }
    DeviceLimitModel { id: limit }

    Component.onDestruction: life.alive = false

    function replace() {
        if (busy)
            return
        busy = true
        generalError = ""
        const life = root.life
        limit.replace(root, router).then(error => {
            if (!life.alive)
                return
            busy = false
            generalError = error
        })
    }

    function signInPath() {
        return SignInFlow.pathWithFrom("/dang-nhap", SignInFlow.currentFrom(root))
    }

    function cancel() {
        limit.clear()
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go(signInPath())
    }

    function signInAgain() {
        if (router)
            router.go(signInPath())
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: limit.pending ? page : emptyPage
        desktop: limit.pending ? page : emptyPage
        tv: limit.pending ? tvPage : tvEmptyPage
    }

    Component {
        id: page

        AuthPage {
            readonly property bool desktop: KxLayout.layout === "desktop"

            maximumWidth: desktop ? 420 : Infinity
            leftPadding: 20
            rightPadding: 20
            topPadding: 56
            bottomPadding: 28
            gap: 18
            footer: foot

            property Item foot: Column {
                spacing: 12

                AuthErrorText {
                    width: parent.width
                    visible: root.generalError !== ""
                    message: root.generalError
                }
                KxPrimaryButton {
                    objectName: "auth-replace-device"
                    width: parent.width
                    label: root.replaceLabel
                    size: KxButtonSize.large
                    fullWidth: true
                    loading: root.busy
                    action: root.busy ? null : () => root.replace()
                }
                KxButtonBase {
                    objectName: "auth-cancel"
                    width: parent.width
                    label: root.cancelLabel
                    colors: KxButtonColors.plain
                    size: KxButtonSize.medium
                    buttonHeight: 44
                    fullWidth: true
                    action: root.busy ? null : () => root.cancel()
                }
            }

            AuthIconTile { icon: AuthIcons.devices }
            Column {
                spacing: 10
                KxText {
                    width: parent.width
                    text: root.heading
                    wrapMode: Text.Wrap
                    textStyle: AuthText.heading
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KxText {
                    width: parent.width
                    text: "Mỗi tài khoản dùng tối đa 3 thiết bị: 1 điện thoại, 1 TV, 1 máy tính (Windows hoặc macOS). Muốn dùng "
                          + root.word + " này thì đăng xuất " + root.word + " cũ."
                    wrapMode: Text.Wrap
                    textStyle: AuthText.body155
                }
            }
            SlotList { large: false }
        }
    }

    Component {
        id: tvPage

        TvAuthShell {
            title: root.heading
            message: "Mỗi tài khoản dùng tối đa 3 thiết bị: 1 điện thoại, 1 TV, 1 máy tính. Muốn dùng " + root.word
                     + " này thì đăng xuất " + root.word + " cũ."
            icon: AuthIcons.devices
            error: root.generalError
            extra: Component { SlotList { large: true } }
            actions: [
                KxTvButton {
                    objectName: "auth-replace-device"
                    label: root.busy ? "Đang xử lý…" : root.replaceLabel
                    autofocus: true
                    action: root.busy ? null : () => root.replace()
                },
                KxTvButton {
                    objectName: "auth-cancel"
                    label: root.cancelLabel
                    action: root.busy ? null : () => root.cancel()
                }
            ]
        }
    }

    Component {
        id: emptyPage

        AuthBackScope {
            Rectangle {
                anchors.fill: parent
                color: KxTheme.background
            }
            KxEmptyState {
                anchors.fill: parent
                layout: KxLayout.layout
                icon: AuthIcons.devices
                title: "Không còn lần đăng nhập đang chờ"
                detail: "Hãy đăng nhập lại."
                actionLabel: "Đăng nhập"
                action: () => root.signInAgain()
            }
        }
    }

    Component {
        id: tvEmptyPage

        TvAuthShell {
            title: "Không còn lần đăng nhập đang chờ"
            message: "Hãy đăng nhập lại."
            icon: AuthIcons.devices
            actions: [
                KxTvButton {
                    objectName: "auth-tv-login"
                    label: "Đăng nhập"
                    autofocus: true
                    action: () => root.signInAgain()
                }
            ]
        }
    }

    // The slots, 8 apart, read as one group.
    component SlotList: Column {
        id: list
        property bool large: false

        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: "Thiết bị muốn đăng xuất"

        Repeater {
            model: limit.slotRows
            SlotTile {
                required property var modelData
                width: list.width
                row: modelData
                large: list.large
            }
        }
    }

    // One slot: the marker, the title over the status, and the chip; it has no action of its own.
    component SlotTile: Rectangle {
        id: tile
        property var row: ({})
        property bool large: false
        readonly property bool marked: row.marked === true
        readonly property string chip: marked ? "Sẽ thay" : "Giữ nguyên"

        objectName: "auth-slot-" + row.kind
        implicitHeight: Math.max(texts.implicitHeight, chipBox.height) + (large ? 36 : 28)
        radius: large ? 16 : 14
        color: KxTheme.surface
        border.width: 2
        border.color: marked ? KxTheme.gold : KxTheme.border

        // Read as one choice of a group where only the marked slot is selected and enabled.
        enabled: marked
        Accessible.role: Accessible.RadioButton
        Accessible.name: row.title + ". " + row.status + ". " + chip
        Accessible.selected: marked
        Accessible.checked: marked

        Rectangle {
            id: marker
            x: tile.large ? 20 : 16
            anchors.verticalCenter: parent.verticalCenter
            width: tile.large ? 24 : 20
            height: width
            radius: width / 2
            color: KxTheme.transparent
            border.width: 2
            border.color: tile.marked ? KxTheme.gold : KxTheme.textMuted
            opacity: tile.marked ? 1 : 0.45

            Rectangle {
                visible: tile.marked
                anchors.centerIn: parent
                width: parent.width / 2
                height: width
                radius: width / 2
                color: KxTheme.gold
            }
        }
        Column {
            id: texts
            anchors.left: marker.right
            anchors.leftMargin: tile.large ? 16 : 12
            anchors.right: chipBox.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            KxText {
                width: parent.width
                text: tile.row.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textStyle: KxTextStyle { weight: 700; size: tile.large ? 18 : 15; lineHeight: 1.3 }
            }
            KxText {
                width: parent.width
                text: tile.row.status
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: tile.large ? 15 : 13; lineHeight: 1.4; color: KxTheme.textMuted }
            }
        }
        Rectangle {
            id: chipBox
            anchors.right: parent.right
            anchors.rightMargin: tile.large ? 20 : 14
            anchors.verticalCenter: parent.verticalCenter
            width: chipText.implicitWidth + 20
            height: chipText.implicitHeight + 8
            radius: height / 2
            color: tile.marked ? KxTheme.goldFill : KxTheme.surfaceHigh

            KxText {
                id: chipText
                anchors.centerIn: parent
                text: tile.chip
                textStyle: KxTextStyle { weight: 700; size: tile.large ? 14 : 12; color: tile.marked ? KxTheme.gold : KxTheme.textMuted }
            }
        }
    }
}
