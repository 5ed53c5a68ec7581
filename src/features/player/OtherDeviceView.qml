import QtQuick
import QtQuick.Controls
import Tavirelo

// The body of the other-device page (mode "pending": a start waits for the viewer's choice) and of the
// watch page after another device took the stream over (mode "stopped"): the rule of one device at a time,
// the device that is watching, an error, and the two ways on. Desktop: a side panel beside the content from
// 840 px, above it when narrower; phone and TV: one column with the buttons at the bottom.
Rectangle {
    id: root

    property string mode: "pending"
    // "desktop", "phone" or "tv".
    property string layout: "desktop"
    // {id, name, type, platform}, or null.
    property var device: null
    property string message
    property bool busy: false
    property string error

    signal primary()
    signal secondary()

    readonly property bool pending: mode === "pending"
    readonly property bool desktop: layout === "desktop"
    readonly property bool sideBySide: desktop && width >= 840
    readonly property string primaryLabel: pending ? "Dừng máy kia và xem ở đây" : "Xem tiếp ở đây"
    readonly property string body: {
        if (!pending)
            return "Một thiết bị khác của tài khoản vừa bấm \"Dừng máy kia và xem ở đây\" nên phim trên máy này đã dừng. Vị trí đang xem đã được lưu. Mỗi tài khoản xem được trên một thiết bị cùng lúc."
        const trimmed = message.trim()
        if (trimmed !== "")
            return trimmed
        return "Tài khoản đang xem trên " + (device ? device.name : "thiết bị khác")
            + ". Dừng phim ở thiết bị đó hoặc bấm \"" + primaryLabel + "\"."
    }
    readonly property string tileIcon: pending && device ? OtherDeviceIcons.forType(device.type) : OtherDeviceIcons.devices
    readonly property real buttonHeight: desktop ? 50 : 52

    color: KxTheme.background

    component IconTile: Rectangle {
        property string icon
        property real iconSize

        radius: Math.round(width * 0.28)
        color: KxTheme.goldFill

        KxIcon {
            anchors.centerIn: parent
            svg: parent.icon
            size: parent.iconSize
            color: KxTheme.gold
        }
    }

    component SidePanel: Rectangle {
        color: KxTheme.surfaceLow
        implicitHeight: sideColumn.height + 80

        Column {
            id: sideColumn

            anchors.centerIn: parent
            width: Math.min(380, parent.width - 48)
            spacing: 24

            IconTile {
                objectName: "other-device-side-tile"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                height: 160
                icon: root.tileIcon
                iconSize: 80
            }
            Text {
                width: parent.width
                text: "Mỗi tài khoản xem được trên một thiết bị cùng lúc. Phim đang xem dở được lưu vị trí để xem tiếp ở máy nào cũng được."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.family: "BeVietnamPro"
                font.pixelSize: 15
                lineHeightMode: Text.FixedHeight
                lineHeight: 22
                color: KxTheme.textMuted
            }
        }
    }

    // The side panel beside the content.
    Loader {
        objectName: "other-device-side"
        active: root.sideBySide
        width: Math.round(root.width * 0.45)
        height: root.height
        sourceComponent: SidePanel {}
    }

    Flickable {
        id: scroller

        objectName: "other-device-scroll"
        x: root.sideBySide ? Math.round(root.width * 0.45) : 0
        width: root.width - x
        height: root.height
        contentWidth: width
        contentHeight: page.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: page

            width: scroller.width

            // The side panel above the content.
            Loader {
                objectName: "other-device-side-stacked"
                active: root.desktop && !root.sideBySide
                width: parent.width
                height: item ? Math.max(360, item.implicitHeight) : 0
                sourceComponent: SidePanel {}
            }
            Item {
                id: area

                readonly property real padding: root.desktop ? 40 : 24
                readonly property real blockHeight: details.height + 28 + buttons.height

                width: parent.width
                height: root.desktop && !root.sideBySide ? blockHeight + 2 * padding
                                                          : Math.max(scroller.height, blockHeight + 2 * padding)

                Column {
                    id: details

                    objectName: "other-device-content"
                    x: Math.round((area.width - width) / 2)
                    // Desktop: the block centred in the page; phone and TV: from the top.
                    y: root.desktop ? Math.max(area.padding, Math.round((area.height - area.blockHeight) / 2)) : area.padding
                    width: root.desktop ? Math.min(400, area.width - 48) : area.width - 2 * area.padding
                    spacing: 14

                    IconTile {
                        objectName: "other-device-tile"
                        visible: !root.desktop
                        width: 56
                        height: 56
                        icon: root.tileIcon
                        iconSize: 30
                    }
                    Text {
                        objectName: "other-device-title"
                        width: parent.width
                        text: "Tài khoản đang xem trên thiết bị khác"
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: "BeVietnamPro"
                        font.pixelSize: root.desktop ? 28 : 24
                        font.weight: Font.ExtraBold
                        color: KxTheme.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "other-device-body"
                        width: parent.width
                        text: root.body
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: "BeVietnamPro"
                        font.pixelSize: 15
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 23
                        color: KxTheme.textSoft
                    }
                    Rectangle {
                        objectName: "other-device-card"
                        visible: root.pending && root.device !== null
                        width: parent.width
                        height: Math.max(cardIcon.height, cardTexts.height) + 28
                        radius: 14
                        color: KxTheme.surface
                        border.width: 1
                        border.color: KxTheme.border
                        Accessible.role: Accessible.StaticText
                        Accessible.name: "Máy đang xem: " + (root.device ? root.device.name : "")

                        IconTile {
                            id: cardIcon

                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            icon: root.tileIcon
                            iconSize: 22
                        }
                        Column {
                            id: cardTexts

                            x: cardIcon.x + cardIcon.width + 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: badge.x - x - 12
                            spacing: 2

                            Text {
                                objectName: "other-device-name"
                                width: parent.width
                                text: root.device ? root.device.name : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.family: "BeVietnamPro"
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: KxTheme.textPrimary
                                Accessible.ignored: true
                            }
                            Text {
                                objectName: "other-device-meta"
                                width: parent.width
                                text: root.device ? WatchViewText.otherDeviceMeta(root.device) : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: "BeVietnamPro"
                                font.pixelSize: 13
                                color: KxTheme.textMuted
                                Accessible.ignored: true
                            }
                        }
                        KxBadge {
                            id: badge

                            objectName: "other-device-badge"
                            x: parent.width - width - 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Đang xem"
                            tone: KxBadgeTone.gold
                            size: KxBadgeSize.pill
                            Accessible.ignored: true
                        }
                    }
                    Text {
                        objectName: "other-device-note"
                        visible: root.pending
                        width: parent.width
                        text: "Máy kia chỉ bị dừng phim: vẫn đăng nhập, phim đã tải trên máy đó vẫn xem được."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: "BeVietnamPro"
                        font.pixelSize: 13
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 19
                        color: KxTheme.textMuted
                    }
                    Rectangle {
                        objectName: "other-device-error"
                        visible: root.error !== ""
                        width: parent.width
                        height: errorText.height + 24
                        radius: 12
                        color: KxTheme.errorFill
                        border.width: 1
                        border.color: KxTheme.errorBorder
                        // No live regions in Qt 6.4: an alert node is announced when it shows.
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: root.error

                        Text {
                            id: errorText

                            objectName: "other-device-error-text"
                            x: 14
                            y: 12
                            width: parent.width - 28
                            text: root.error
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: "BeVietnamPro"
                            font.pixelSize: 14
                            color: KxTheme.errorText
                            Accessible.ignored: true
                        }
                    }
                }
                Column {
                    id: buttons

                    x: details.x
                    // Desktop: right under the content; phone and TV: at the bottom of the page.
                    y: root.desktop ? details.y + details.height + 28 : area.height - area.padding - height
                    width: details.width
                    spacing: 8

                    KxPrimaryButton {
                        objectName: "other-device-primary"
                        size: KxButtonSize.large
                        fullWidth: true
                        buttonHeight: root.buttonHeight
                        label: root.primaryLabel
                        loading: root.busy
                        autofocus: root.layout === "tv"
                        action: () => root.primary()
                    }
                    KxTextButton {
                        objectName: "other-device-secondary"
                        size: KxButtonSize.medium
                        fontSize: KxButtonSize.medium.fontSize
                        fullWidth: true
                        buttonHeight: root.buttonHeight
                        label: root.pending ? "Để sau" : "Quay lại"
                        action: root.busy ? null : () => root.secondary()
                    }
                }
            }
        }
    }
}
