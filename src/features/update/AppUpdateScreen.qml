import QtQuick
import QtQuick.Controls
import Tavirelo

// The update page ("/cap-nhat"): the installed version, a check on demand that also offers a build skipped
// before, and the update card for any newer release. On desktop a heading over one centred column at most
// 560 wide; on phone and TV a top bar with its back button over a column at most 520 wide.
Rectangle {
    id: root

    property var routeState: ({})
    // The build skipped on this page during this visit; -1 for none.
    property real skippedBuild: -1

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool checking: statusWatch.loading
    readonly property string updatePhase: downloadWatch.hasValue ? downloadWatch.value.phase : "idle"
    readonly property bool updateBusy: updatePhase === "downloading" || updatePhase === "installing"
    readonly property bool desktop: KxLayout.layout === "desktop"

    // "busy", "failed", "none", "skipped", "card".
    readonly property string view: {
        if (statusWatch.error !== "" && !statusWatch.hasValue)
            return "failed"
        if (!statusWatch.hasValue)
            return "busy"
        const status = statusWatch.value
        if (status.kind === "failed")
            return "failed"
        if (status.kind === "none")
            return "none"
        if (status.kind === "optional" && status.release.buildNumber === skippedBuild)
            return "skipped"
        return "card"
    }

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/")
    }
    function checkAgain() {
        statusWatch.invalidate()
    }
    function skip() {
        const release = statusWatch.value.release
        UpdateActions.skip(root, release).then(stored => {
            if (stored)
                root.skippedBuild = release.buildNumber
        })
    }

    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: statusWatch; provider: "updateStatusProvider" }
    Watch { id: versionWatch; provider: "installedVersionProvider" }
    Watch { id: downloadWatch; provider: "updateDownloadProvider" }

    KxTopBar {
        id: topBar
        visible: !root.desktop
        width: parent.width
        height: visible ? implicitHeight : 0
        title: "Cập nhật ứng dụng"
        backAction: () => root.back()
    }

    Flickable {
        objectName: "update-page"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: content.implicitHeight + 64
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            x: (parent.width - width) / 2
            y: root.desktop ? 40 : 16
            width: Math.min(root.desktop ? 560 : 520, parent.width - 32)
            spacing: 16

            KxText {
                visible: root.desktop
                text: "Cập nhật ứng dụng"
                font.family: textStyle.family
                font.pixelSize: 28
                font.weight: Font.ExtraBold
                color: KxTheme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Rectangle {
                objectName: "installed-version"
                property string value: versionWatch.hasValue ? versionWatch.value
                                     : versionWatch.error !== "" ? "Không đọc được" : "Đang đọc…"
                width: parent.width
                height: 56
                radius: 14
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border

                KxText {
                    anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
                    text: "Phiên bản đang cài"
                    font.family: textStyle.family
                    font.pixelSize: 14
                    color: KxTheme.textSoft
                }
                KxText {
                    objectName: "installed-version-value"
                    anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                    text: parent.value
                    font.family: textStyle.family
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: KxTheme.gold
                }
            }

            Notice {
                objectName: "update-checking"
                visible: root.view === "busy"
                busy: true
                text: "Đang kiểm tra bản mới…"
            }
            Notice {
                objectName: "update-latest"
                visible: root.view === "none"
                icon: KxIcons.check
                text: "Bạn đang dùng bản mới nhất"
            }
            Notice {
                objectName: "update-skipped"
                visible: root.view === "skipped"
                icon: KxIcons.check
                text: visible ? "Đã bỏ qua bản " + statusWatch.value.release.version + ". Có bản mới hơn thì sẽ báo lại." : ""
            }
            Loader {
                width: parent.width
                active: root.view === "card"
                visible: active
                sourceComponent: UpdateCard {
                    width: parent ? parent.width : 0
                    height: implicitHeight
                    release: statusWatch.value.release
                    skipAction: statusWatch.value.kind === "optional" ? () => root.skip() : null
                }
            }
            KxErrorState {
                objectName: "update-failed"
                readonly property var status: statusWatch.hasValue ? statusWatch.value : ({})
                visible: root.view === "failed"
                width: parent.width
                height: visible ? implicitHeight : 0
                layout: KxLayout.layout
                icon: status.noNetwork ? KxIcons.wifiOff : KxIcons.alert
                title: status.noNetwork ? "Không có kết nối mạng" : "Không kiểm tra được bản mới"
                detail: status.noNetwork ? "Kiểm tra mạng rồi thử lại." : (status.detail || "")
                retryAction: () => root.checkAgain()
                retrying: root.checking
            }

            KxOutlineButton {
                objectName: "update-check"
                width: parent.width
                label: "Kiểm tra cập nhật"
                size: KxButtonSize.medium
                fullWidth: true
                loading: root.checking
                action: root.checking || root.updateBusy ? null : () => root.checkAgain()
            }
        }
    }

    // A one-line status: a gold spinner while busy, else the icon in green, then the text.
    component Notice: Rectangle {
        id: notice

        property string icon
        property bool busy: false
        property string text

        width: parent ? parent.width : 0
        height: visible ? noticeText.implicitHeight + 28 : 0
        radius: 14
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border

        Row {
            anchors { left: parent.left; leftMargin: 16; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 12

            KxSpinner {
                visible: notice.busy
                size: 18
                color: KxTheme.gold
                semanticLabel: "Đang tải"
            }
            KxIcon {
                visible: !notice.busy
                svg: notice.icon
                size: 18
                color: KxTheme.green
            }
            KxText {
                id: noticeText
                width: parent.width - 30
                text: notice.text
                font.family: textStyle.family
                font.pixelSize: 14
                color: KxTheme.textPrimary
                wrapMode: Text.Wrap
            }
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
