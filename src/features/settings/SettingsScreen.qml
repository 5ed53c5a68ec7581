import QtQuick
import QtQuick.Controls
import Tavirelo

// The app settings page ("/cai-dat"): on phone a top bar and the list, on desktop one centred column at
// most 720 wide under a back button and the heading, on TV the TV settings view. Notices of failed changes
// show for a few seconds at the bottom of the page.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    property string notice

    color: KxTheme.background

    // On TV the page hands the focus it is given to its first row.
    onActiveFocusChanged: {
        if (!activeFocus || KxLayout.layout !== "tv")
            return
        const first = KxFocus.firstFocusableIn(root)
        if (first)
            first.forceActiveFocus(Qt.OtherFocusReason)
    }

    Watch { id: routerWatch; provider: "routerProvider" }

    function back() {
        if (!router)
            return
        if (router.canPop)
            router.pop()
        else
            router.go("/tai-khoan")
    }

    function showNotice(text) {
        notice = text
        noticeTimer.restart()
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: phoneLayout
        desktop: desktopLayout
        tv: tvLayout
    }

    Component {
        id: phoneLayout

        Item {
            KxTopBar {
                id: topBar
                width: parent.width
                title: "Cài đặt"
                backAction: () => root.back()
            }
            Flickable {
                objectName: "settings-list"
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                contentHeight: phoneBody.implicitHeight + 32
                clip: true
                ScrollBar.vertical: ScrollBar {}

                SettingsBody {
                    id: phoneBody
                    x: 16
                    y: 8
                    width: parent.width - 32
                    onNoticeRequested: notice => root.showNotice(notice)
                }
            }
        }
    }

    Component {
        id: desktopLayout

        Flickable {
            objectName: "settings-list"
            contentHeight: desktopColumn.implicitHeight + 64
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: desktopColumn

                x: (parent.width - width) / 2
                y: 32
                width: Math.min(720, parent.width - 48)

                KxIconButton {
                    objectName: "settings-back"
                    icon: KxIcons.back
                    label: "Quay lại"
                    size: 40
                    iconSize: 20
                    color: KxTheme.textPrimary
                    action: () => root.back()
                }
                KxText {
                    topPadding: 8
                    text: "Cài đặt"
                    font.family: textStyle.family
                    font.pixelSize: 28
                    font.weight: Font.ExtraBold
                    color: KxTheme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 20 }
                SettingsBody {
                    width: parent.width
                    onNoticeRequested: notice => root.showNotice(notice)
                }
            }
        }
    }

    Component {
        id: tvLayout

        TvSettingsView {
            onNoticeRequested: notice => root.showNotice(notice)
        }
    }

    Timer {
        id: noticeTimer
        interval: 4000
        onTriggered: root.notice = ""
    }

    Rectangle {
        objectName: "settings-notice"
        property string text: root.notice

        visible: root.notice !== ""
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        width: Math.min(parent.width - 32, noticeText.implicitWidth + 32)
        height: noticeText.implicitHeight + 24
        radius: 12
        color: KxTheme.surfaceHigh
        border.width: 1
        border.color: KxTheme.border

        KxText {
            id: noticeText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.parent.width - 64)
            text: root.notice
            font.family: textStyle.family
            font.pixelSize: 14
            color: KxTheme.textPrimary
            wrapMode: Text.Wrap
        }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.notice
    }
}
