import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tavirelo

// The metered warning on phone (a sheet) and desktop (a centred box): how much data the episode will use on
// this network, with watch, lighter variant and download-later answers, the resume-or-restart choice when
// playback would resume, and the tick that stops further warnings for this run. The watch button has the
// initial focus, so Enter, Space and Select watch. Usually shown through MeteredWarning.showMeteredWarning.
FocusScope {
    id: root

    // A model made by MeteredWarningRules.model.
    required property var model
    // "phone", "desktop" or "tv".
    property string layout: "desktop"
    // Called with the decision { choice, restart } and the tick.
    property var onDecision: null
    property var onCancel: null
    property real windowWidth: Window.width
    property real windowHeight: Window.height

    property bool restart: false
    property bool dontAskAgain: false

    readonly property bool desktop: layout !== "phone"
    readonly property bool resuming: model.resumeLabel !== null && model.resumeLabel !== undefined
    readonly property bool hasLighter: model.lighterLabel !== null && model.lighterLabel !== undefined
    readonly property string metaLead: model.meta.split(" · ")[0]
    readonly property string metaTail: model.meta.indexOf(" · ") >= 0 ? model.meta.slice(model.meta.lastIndexOf(" · ") + 3) : ""

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Back) {
            root.cancel()
            event.accepted = true
        }
    }

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    function pick(choice) {
        if (onDecision)
            onDecision({ choice: choice, restart: restart }, dontAskAgain)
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

    // The rounded dark-gold square with the signal icon, beside the headline and the subhead.
    component Header: Row {
        id: header

        property real tile: 44
        property real headlineSize: 18

        spacing: 14

        Rectangle {
            width: header.tile
            height: header.tile
            radius: header.tile / 4
            color: KxTheme.goldFill
            border.color: KxTheme.goldBorder
            KxIcon {
                anchors.centerIn: parent
                svg: KxIcons.signal
                size: header.tile / 2
                color: KxTheme.gold
            }
        }
        Column {
            width: header.width - header.tile - header.spacing
            spacing: 4
            PlainText {
                width: parent.width
                text: root.model.headline
                font.pixelSize: header.headlineSize
                font.weight: Font.ExtraBold
                color: KxTheme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            PlainText {
                width: parent.width
                text: root.model.subhead
                font.pixelSize: 13
                color: KxTheme.textMuted
            }
        }
    }

    // A figure: a small grey label over a large value, gold when asked.
    component Stat: Rectangle {
        id: stat

        property string label
        property string value
        property bool gold: false
        property real labelSize: 11
        property real valueSize: 24

        implicitHeight: statColumn.implicitHeight + 24
        radius: 12
        color: KxTheme.surfaceLow
        border.color: KxTheme.borderSoft
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value

        Column {
            id: statColumn
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 4
            PlainText {
                objectName: "metered-stat-label"
                width: parent.width
                text: stat.label
                font.pixelSize: stat.labelSize
                color: KxTheme.textMuted
            }
            PlainText {
                objectName: "metered-stat-value"
                width: parent.width
                text: stat.value
                font.pixelSize: stat.valueSize
                font.weight: Font.ExtraBold
                color: stat.gold ? KxTheme.gold : KxTheme.textPrimary
            }
        }
    }

    // Resume or restart; the selected one has a gold border on dark gold.
    component ModeButton: Rectangle {
        id: mode

        property string label
        property bool value

        readonly property bool selected: root.restart === value

        implicitHeight: 44
        radius: 12
        color: selected ? KxTheme.goldFill : KxTheme.surfaceHigh
        border.width: selected ? 1.5 : 1
        border.color: selected ? KxTheme.gold : KxTheme.border
        activeFocusOnTab: true
        Accessible.role: Accessible.RadioButton
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.onPressAction: root.restart = value
        Keys.onPressed: event => {
            if (KxFocus.isActivationKey(event.key)) {
                root.restart = mode.value
                event.accepted = true
            }
        }

        PlainText {
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            text: mode.label
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: mode.selected ? KxTheme.gold : KxTheme.textSoft
        }
        KxFocusRing { anchors.fill: parent; contentRadius: parent.radius; visible: mode.activeFocus }
        TapHandler { onTapped: root.restart = mode.value }
    }
    component ModeButtons: Row {
        spacing: 10
        visible: root.resuming
        ModeButton {
            objectName: "metered-mode-resume"
            width: (parent.width - parent.spacing) / 2
            label: root.resuming ? root.model.resumeLabel : ""
            value: false
        }
        ModeButton {
            objectName: "metered-mode-restart"
            width: (parent.width - parent.spacing) / 2
            label: "Xem từ đầu"
            value: true
        }
    }

    // The tick that stops further warnings until the program ends.
    component Check: Item {
        id: check

        objectName: "metered-dont-ask"
        implicitHeight: Math.max(box.height, checkText.implicitHeight) + 8
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.name: checkText.text
        Accessible.checkable: true
        Accessible.checked: root.dontAskAgain
        Accessible.onToggleAction: root.dontAskAgain = !root.dontAskAgain
        Keys.onPressed: event => {
            if (KxFocus.isActivationKey(event.key)) {
                root.dontAskAgain = !root.dontAskAgain
                event.accepted = true
            }
        }

        Rectangle {
            id: box
            y: (parent.height - height) / 2
            width: 20
            height: 20
            radius: 5
            color: root.dontAskAgain ? KxTheme.gold : "transparent"
            border.width: 1.5
            border.color: root.dontAskAgain ? KxTheme.gold : KxTheme.borderStrong
            KxIcon {
                anchors.centerIn: parent
                visible: root.dontAskAgain
                svg: KxIcons.check
                size: 14
                color: KxTheme.textOnGold
            }
        }
        PlainText {
            id: checkText
            x: box.width + 10
            y: (parent.height - height) / 2
            width: parent.width - x
            text: "Không hỏi lại tới khi tắt app"
            font.pixelSize: 13
            color: KxTheme.textSoft
        }
        KxFocusRing { anchors.fill: box; contentRadius: box.radius; visible: check.activeFocus }
        TapHandler { onTapped: root.dontAskAgain = !root.dontAskAgain }
    }

    Loader {
        id: form
        anchors.fill: parent
        focus: true
        sourceComponent: root.desktop ? desktopBox : sheet
    }

    Component {
        id: sheet

        Item {
            objectName: "metered-sheet"
            implicitWidth: root.windowWidth
            implicitHeight: Math.min(sheetColumn.implicitHeight + 34, root.windowHeight * 0.92)
            clip: true

            // Taller than the sheet, so that only the top corners are rounded.
            Rectangle {
                width: parent.width
                height: parent.height + 24
                radius: 24
                color: KxTheme.surface
                border.color: KxTheme.border
            }

            Flickable {
                anchors.fill: parent
                contentHeight: sheetColumn.implicitHeight + 34
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: sheetColumn

                    x: 20
                    y: 10
                    width: parent.width - 40
                    spacing: 12

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 4
                        radius: 2
                        color: KxTheme.border
                    }
                    Header { width: parent.width }
                    Rectangle {
                        width: parent.width
                        height: summary.implicitHeight + 28
                        radius: 16
                        color: KxTheme.surfaceLow
                        border.color: KxTheme.borderSoft

                        Column {
                            id: summary
                            x: 14
                            y: 14
                            width: parent.width - 28
                            spacing: 10

                            PlainText {
                                width: parent.width
                                visible: root.model.meta !== ""
                                text: root.model.meta
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: KxTheme.textSoft
                            }
                            Row {
                                width: parent.width
                                spacing: 10
                                readonly property bool part: root.resuming && !root.restart
                                Stat {
                                    objectName: "metered-stat-first"
                                    width: (parent.width - parent.spacing) / 2
                                    gold: true
                                    label: parent.part ? root.model.portionLabel : "Cả tập"
                                    value: MeteredWarningRules.sizeText(parent.part ? root.model.remainingBytes : root.model.episodeBytes)
                                    color: KxTheme.surface
                                }
                                Stat {
                                    objectName: "metered-stat-minute"
                                    width: (parent.width - parent.spacing) / 2
                                    label: "Mỗi phút"
                                    value: MeteredWarningRules.sizeText(root.model.perMinuteBytes)
                                    color: KxTheme.surface
                                }
                            }
                            PlainText {
                                objectName: "metered-note"
                                width: parent.width
                                visible: root.model.note !== ""
                                text: root.model.note
                                font.pixelSize: 12
                                color: KxTheme.textMuted
                            }
                        }
                    }
                    ModeButtons { width: parent.width }
                    KxPrimaryButton {
                        objectName: "metered-watch"
                        label: root.model.watchLabel
                        size: KxButtonSize.large
                        fullWidth: true
                        autofocus: true
                        focus: true
                        action: () => root.pick("watch")
                    }
                    KxSecondaryButton {
                        objectName: "metered-lighter"
                        visible: root.hasLighter
                        label: root.hasLighter ? root.model.lighterLabel : ""
                        size: KxButtonSize.large
                        tone: "alt"
                        fullWidth: true
                        action: () => root.pick("lighter")
                    }
                    KxSecondaryButton {
                        objectName: "metered-later"
                        label: root.model.laterLabel
                        size: KxButtonSize.large
                        tone: "alt"
                        fullWidth: true
                        action: () => root.pick("later")
                    }
                    Check { width: parent.width }
                    PlainText {
                        width: parent.width
                        text: "Đang xem bằng Wi-Fi mà chuyển sang dữ liệu di động, phim sẽ tạm dừng và hỏi lại. Tắt cảnh báo trong Cài đặt › Dữ liệu di động."
                        font.pixelSize: 11
                        color: KxTheme.textFaint
                    }
                }
            }
        }
    }

    Component {
        id: desktopBox

        Rectangle {
            objectName: "metered-box"
            implicitWidth: Math.min(root.windowWidth - 32, 620)
            implicitHeight: Math.min(boxColumn.implicitHeight + 56, root.windowHeight - 32)
            radius: 20
            color: KxTheme.surface
            border.color: KxTheme.border
            clip: true

            Flickable {
                anchors.fill: parent
                contentHeight: boxColumn.implicitHeight + 56
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: boxColumn

                    x: 28
                    y: 28
                    width: parent.width - 56
                    spacing: 16

                    Header { width: parent.width; tile: 52; headlineSize: 22 }
                    Row {
                        id: figures

                        readonly property var stats: root.resuming
                            ? [{ label: (root.metaLead !== "" ? root.metaLead + " · " : "") + root.model.portionLabel.toLowerCase(),
                                 value: root.model.remainingBytes, gold: true },
                               { label: wholeLabel, value: root.model.episodeBytes, gold: false },
                               { label: "Mỗi phút", value: root.model.perMinuteBytes, gold: false }]
                            : [{ label: wholeLabel, value: root.model.episodeBytes, gold: true },
                               { label: "Mỗi phút", value: root.model.perMinuteBytes, gold: false }]
                        readonly property string wholeLabel: "Cả tập" + (root.metaTail !== "" ? " " + root.metaTail : "")
                        readonly property real cellHeight: {
                            let tallest = 0
                            for (let i = 0; i < figureCells.count; ++i) {
                                const cell = figureCells.itemAt(i)
                                if (cell)
                                    tallest = Math.max(tallest, cell.implicitHeight)
                            }
                            return tallest
                        }

                        width: parent.width
                        spacing: 10

                        Repeater {
                            id: figureCells
                            model: figures.stats
                            Stat {
                                required property var modelData
                                required property int index
                                objectName: "metered-stat-" + index
                                width: (figures.width - figures.spacing * (figures.stats.length - 1)) / figures.stats.length
                                height: figures.cellHeight
                                label: modelData.label
                                value: MeteredWarningRules.sizeText(modelData.value)
                                gold: modelData.gold
                                labelSize: 13
                                valueSize: 28
                            }
                        }
                    }
                    PlainText {
                        objectName: "metered-note"
                        width: parent.width
                        visible: root.model.note !== ""
                        text: root.model.note
                        font.pixelSize: 13
                        color: KxTheme.textSoft
                    }
                    ModeButtons { width: parent.width }
                    Check { width: parent.width }
                    // Right-aligned, scaled down as a whole when it does not fit.
                    Item {
                        width: parent.width
                        height: buttons.height * buttons.scale

                        Row {
                            id: buttons
                            x: parent.width - width * scale
                            transformOrigin: Item.TopLeft
                            scale: Math.min(1, parent.width / implicitWidth)
                            spacing: 10

                            KxOutlineButton {
                                objectName: "metered-cancel"
                                label: "Hủy"
                                action: root.cancel
                            }
                            KxSecondaryButton {
                                objectName: "metered-lighter"
                                visible: root.hasLighter
                                label: root.hasLighter ? root.model.lighterLabel : ""
                                tone: "alt"
                                action: () => root.pick("lighter")
                            }
                            KxSecondaryButton {
                                objectName: "metered-later"
                                label: root.model.laterLabel
                                tone: "alt"
                                action: () => root.pick("later")
                            }
                            KxPrimaryButton {
                                objectName: "metered-watch"
                                label: root.model.watchLabel
                                autofocus: true
                                focus: true
                                action: () => root.pick("watch")
                            }
                        }
                    }
                    PlainText {
                        width: parent.width
                        text: "Phím Space hoặc Enter = Vẫn xem, Esc = Hủy. Tắt cảnh báo trong Tài khoản › Cài đặt."
                        font.pixelSize: 11
                        color: KxTheme.textFaint
                    }
                }
            }
        }
    }
}
