import QtQuick
import Tavirelo

// The metered warning on a TV, driven by focus and the select and back keys: what the episode will take of
// the phone's (or the plan's) data, with "Vẫn xem" focused first, the lighter variant when there is one,
// download-later when allowed, and "Hủy". Decisions never restart. Usually shown through
// MeteredWarning.showTvMeteredWarning.
FocusScope {
    id: root

    // TV texts made by MeteredWarningRules.tvText.
    required property var text
    property real perMinuteBytes: 0
    property bool allowDownload: true
    // Called with the decision { choice, restart }.
    property var onDecision: null
    property var onCancel: null

    readonly property bool hasLighter: text.lighterLabel !== null && text.lighterLabel !== undefined

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back) {
            root.cancel()
            event.accepted = true
        }
    }

    implicitWidth: 720
    implicitHeight: column.implicitHeight + 72
    Accessible.role: Accessible.Dialog
    Accessible.name: text.title

    function pick(choice) {
        if (onDecision)
            onDecision({ choice: choice, restart: false })
    }
    function cancel() {
        if (onCancel)
            onCancel()
    }

    component PlainText: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: "BeVietnamPro"
    }
    component Figure: Column {
        property string label
        property string value
        property bool gold: false
        spacing: 6
        PlainText {
            width: parent.width
            text: parent.label
            font.pixelSize: 16
            color: KxTheme.textMuted
        }
        PlainText {
            width: parent.width
            text: parent.value
            font.pixelSize: 34
            font.weight: Font.ExtraBold
            color: parent.gold ? KxTheme.gold : KxTheme.textPrimary
        }
    }
    component WatchButton: KxTvButton {
        objectName: "tv-metered-watch"
        label: "Vẫn xem"
        action: () => root.pick("watch")
        autofocus: true
        focus: true
    }
    component LighterButton: KxTvButton {
        objectName: "tv-metered-lighter"
        label: root.hasLighter ? root.text.lighterLabel : ""
        action: () => root.pick("lighter")
    }
    component LaterButton: KxTvButton {
        objectName: "tv-metered-later"
        label: "Tải về khi có Wi-Fi"
        action: () => root.pick("later")
    }
    component CancelButton: KxTvButton {
        objectName: "tv-metered-cancel"
        label: "Hủy"
        action: root.cancel
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: KxTheme.surface
        border.color: KxTheme.border
    }

    Column {
        id: column

        x: 40
        y: 36
        width: parent.width - 80
        spacing: 24

        Row {
            width: parent.width
            spacing: 20

            // A phone between two signal arcs.
            Rectangle {
                width: 72
                height: 72
                radius: 18
                color: KxTheme.goldFill
                border.color: KxTheme.goldBorder
                KxIcon {
                    anchors.centerIn: parent
                    size: 44
                    color: KxTheme.gold
                    svg: '<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2.0" stroke-linecap="round" stroke-linejoin="round" xmlns="http://www.w3.org/2000/svg"><rect x="9" y="4" width="6" height="16" rx="1.5"/><path d="M11 17h2"/><path d="M5.5 8.5a6 6 0 0 0 0 7"/><path d="M18.5 8.5a6 6 0 0 1 0 7"/></svg>'
                }
            }
            Column {
                width: parent.width - 92
                spacing: 6
                PlainText {
                    objectName: "tv-metered-title"
                    width: parent.width
                    text: root.text.title
                    font.pixelSize: 28
                    font.weight: Font.ExtraBold
                    color: KxTheme.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                PlainText {
                    width: parent.width
                    text: root.text.subtitle
                    font.pixelSize: 17
                    color: KxTheme.textMuted
                }
            }
        }
        Row {
            width: parent.width
            spacing: 24
            Figure {
                objectName: "tv-metered-scope"
                width: (parent.width - parent.spacing) / 2
                label: root.text.scopeLabel
                value: MeteredWarningRules.sizeText(root.text.bytes)
                gold: true
            }
            Figure {
                objectName: "tv-metered-minute"
                width: (parent.width - parent.spacing) / 2
                label: "Mỗi phút"
                value: MeteredWarningRules.sizeText(root.perMinuteBytes)
            }
        }
        PlainText {
            objectName: "tv-metered-body"
            width: parent.width
            text: root.text.body
            font.pixelSize: 18
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.5 * 18
            color: KxTheme.textSoft
        }
        // Without a lighter variant one row; with it, watch and lighter first and the rest below.
        FocusScope {
            width: parent.width
            height: rows.height
            focus: true

            Loader {
                id: rows
                width: parent.width
                focus: true
                sourceComponent: root.hasLighter ? twoRows : oneRow
            }
            Component {
                id: oneRow
                TvButtonRow {
                    objectName: "tv-metered-row-0"
                    WatchButton { id: watchOne; KeyNavigation.right: root.allowDownload ? laterOne : cancelOne }
                    LaterButton { id: laterOne; visible: root.allowDownload; KeyNavigation.left: watchOne; KeyNavigation.right: cancelOne }
                    CancelButton { id: cancelOne; KeyNavigation.left: root.allowDownload ? laterOne : watchOne }
                }
            }
            Component {
                id: twoRows
                Column {
                    spacing: 14
                    TvButtonRow {
                        objectName: "tv-metered-row-0"
                        width: parent.width
                        WatchButton { id: watchTwo; KeyNavigation.right: lighterTwo; KeyNavigation.down: root.allowDownload ? laterTwo : cancelTwo }
                        LighterButton { id: lighterTwo; KeyNavigation.left: watchTwo; KeyNavigation.down: root.allowDownload ? laterTwo : cancelTwo }
                    }
                    TvButtonRow {
                        objectName: "tv-metered-row-1"
                        width: parent.width
                        LaterButton { id: laterTwo; visible: root.allowDownload; KeyNavigation.right: cancelTwo; KeyNavigation.up: watchTwo }
                        CancelButton { id: cancelTwo; KeyNavigation.left: root.allowDownload ? laterTwo : cancelTwo; KeyNavigation.up: watchTwo }
                    }
                }
            }
        }
        PlainText {
            width: parent.width
            text: "Đổi trong Tài khoản › Cài đặt › Cảnh báo mạng tính phí"
            font.pixelSize: 14
            color: KxTheme.textFaint
        }
    }
}
