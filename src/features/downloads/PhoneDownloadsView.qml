import QtQuick
import QtQuick.Controls
import Tavirelo

// The phone layout of the downloads page: the storage summary and location, the VIP notice, the Wi-Fi-only
// switch, then the queue ("ĐANG TẢI"), the finished episodes by title ("ĐÃ TẢI XONG") and the row of other
// accounts' episodes, all from a PhoneDownloadsState.
Rectangle {
    id: root

    property var router: null
    readonly property alias pageState: page

    color: KxTheme.background

    PhoneDownloadsState {
        id: page
        view: root
        router: root.router
    }

    component SectionTitle: DlText {
        size: 12
        font.weight: Font.Bold
        font.letterSpacing: 1.2
        color: KxTheme.textMuted
        Accessible.role: Accessible.Heading
    }

    Column {
        anchors.fill: parent
        visible: page.status === "loading"
        padding: 16
        spacing: 12
        DlText { text: "Đã tải"; size: 22; font.weight: Font.Bold; Accessible.role: Accessible.Heading }
        KxLoadingState {
            width: parent.width - 32
            height: 400
            variant: KxLoadingVariant.list
            count: 4
            layout: "phone"
            label: "Đang tải"
        }
    }

    KxErrorState {
        anchors.fill: parent
        visible: page.status === "error"
        layout: "phone"
        title: "Không đọc được danh sách tập đã tải"
        detail: page.errorDetail
        retryAction: () => page.retry()
    }

    ListView {
        id: list

        objectName: "downloads-list"
        anchors.fill: parent
        visible: page.status === "ready"
        model: page.rows
        spacing: 8
        topMargin: 16
        bottomMargin: 24
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -topMargin - 60) page.refresh()
        header: header
        delegate: Loader {
            required property var row
            x: row.kind === "queue" || row.kind === "done" || row.kind === "others" ? 16 : 0
            width: ListView.view.width - 2 * x
            sourceComponent: row.kind === "section" ? sectionRow
                           : row.kind === "queue" ? queueRow
                           : row.kind === "group" ? groupRow
                           : row.kind === "done" ? doneRow
                           : row.kind === "empty" ? emptyRow : othersRow
        }
    }

    Component {
        id: header

        Column {
            x: 16
            width: list.width - 32
            spacing: 12
            bottomPadding: 8

            DlText { text: "Đã tải"; size: 22; font.weight: Font.Bold; Accessible.role: Accessible.Heading }

            Column {
                width: parent.width
                spacing: 6
                Accessible.name: page.storageLabel
                Rectangle {
                    width: parent.width
                    height: 8
                    radius: 4
                    color: KxTheme.surfaceHigh
                    Rectangle {
                        objectName: "downloads-used-bar"
                        width: parent.width * page.usedFraction
                        height: parent.height
                        radius: 4
                        color: KxTheme.gold
                    }
                }
                Item {
                    width: parent.width
                    height: usedText.height
                    DlText { id: usedText; objectName: "downloads-used"; text: page.usedText; size: 12; color: KxTheme.textSoft }
                    DlText { objectName: "downloads-free"; anchors.right: parent.right; text: page.freeText; size: 12; color: KxTheme.textSoft }
                }
            }

            Row {
                width: parent.width
                spacing: 12
                DlText { anchors.verticalCenter: parent.verticalCenter; text: "Nơi lưu"; size: 14; color: KxTheme.textSoft }
                Rectangle {
                    objectName: "downloads-location"
                    width: parent.width - 70
                    height: 40
                    radius: 10
                    color: KxTheme.surface
                    border.color: KxTheme.border
                    opacity: page.locationEnabled ? 1 : 0.6
                    Accessible.role: Accessible.Button
                    Accessible.name: "Nơi lưu: " + (page.locationLabel === "Đang đọc…" ? "đang đọc" : page.locationLabel)
                    DlText {
                        anchors.left: parent.left; anchors.leftMargin: 12
                        anchors.right: chevron.left; anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.locationLabel
                        size: 13
                        elide: Text.ElideRight
                    }
                    KxIcon {
                        id: chevron
                        anchors.right: parent.right; anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        svg: KxIcons.chevronRight
                        rotation: 90
                        size: 16
                        color: KxTheme.textMuted
                    }
                    MouseArea { anchors.fill: parent; enabled: page.locationEnabled; onClicked: page.pickLocation() }
                }
            }

            Row {
                visible: page.moveStatus !== ""
                spacing: 8
                KxSpinner { size: 16; color: KxTheme.gold }
                DlText { objectName: "downloads-move-status"; text: page.moveStatus; size: 13; color: KxTheme.textSoft }
            }

            Rectangle {
                objectName: "downloads-vip-notice"
                visible: page.vipNotice
                width: parent.width
                height: vipRow.implicitHeight + 20
                radius: 12
                color: KxTheme.goldContainer
                border.color: KxTheme.goldBorder
                Row {
                    id: vipRow
                    x: 12; y: 10
                    width: parent.width - 24
                    spacing: 10
                    KxIcon { svg: KxIcons.crown; size: 18; color: KxTheme.gold }
                    DlText {
                        width: parent.width - 28 - (buy.visible ? buy.width + 10 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Cần VIP để tải thêm." + (page.paymentsEnabled ? "" : " Mua VIP trong app sắp mở.")
                        size: 13
                        wrapMode: Text.WordWrap
                    }
                    KxTextButton {
                        id: buy
                        visible: page.paymentsEnabled
                        label: "Mua VIP"
                        action: () => page.buyVip()
                    }
                }
            }

            Item {
                width: parent.width
                height: 32
                DlText { anchors.verticalCenter: parent.verticalCenter; text: "Chỉ tải khi có Wi-Fi"; size: 14 }
                DlSwitch {
                    objectName: "downloads-wifi-only"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Chỉ tải khi có Wi-Fi"
                    value: page.wifiOnly
                    onChanged_: on => page.setWifiOnly(on)
                }
            }
            DlText {
                visible: page.cellularAllowedOnce
                width: parent.width
                text: "Lần này đang cho tải bằng dữ liệu di động theo lựa chọn của bạn."
                size: 12
                color: KxTheme.textMuted
                wrapMode: Text.WordWrap
            }
        }
    }

    Component {
        id: sectionRow
        Item {
            height: 28
            SectionTitle { x: 16; anchors.bottom: parent.bottom; text: parent.parent.row.title }
        }
    }

    Component {
        id: queueRow
        Rectangle {
            id: card
            readonly property var row: parent.row
            objectName: "downloads-queue-" + row.id
            height: Math.max(78, texts.implicitHeight + 24)
            radius: 14
            color: KxTheme.surface
            DlThumb { id: thumb; x: 12; anchors.verticalCenter: parent.verticalCenter; source: card.row.thumb }
            Column {
                id: texts
                anchors.left: thumb.right; anchors.leftMargin: 12
                anchors.right: main.left; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                DlText { width: parent.width; text: card.row.title; size: 13; font.weight: Font.DemiBold; maximumLineCount: 2; wrapMode: Text.WordWrap; elide: Text.ElideRight }
                KxProgressBar {
                    objectName: "downloads-progress-" + card.row.id
                    width: parent.width
                    value: card.row.fraction
                    barHeight: 4
                    fillColor: card.row.problem ? "#FF8A65" : KxTheme.gold
                }
                DlText {
                    objectName: "downloads-line-" + card.row.id
                    width: parent.width
                    text: card.row.line
                    size: 12
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    color: card.row.problem ? "#F2B5A3" : KxTheme.textMuted
                }
            }
            Rectangle {
                id: main
                objectName: "downloads-action-" + card.row.id
                anchors.right: close.left; anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 36; height: 36; radius: 18
                color: KxTheme.gold
                Accessible.role: Accessible.Button
                Accessible.name: card.row.actionLabel
                Canvas {
                    anchors.centerIn: parent
                    width: 18; height: 18
                    visible: card.row.action === "prioritize"
                    onPaint: {
                        const c = getContext("2d")
                        c.strokeStyle = KxTheme.textOnGold
                        c.lineWidth = 2
                        c.beginPath(); c.moveTo(3, 2); c.lineTo(15, 2)
                        c.moveTo(9, 16); c.lineTo(9, 6)
                        c.moveTo(4, 10); c.lineTo(9, 5); c.lineTo(14, 10); c.stroke()
                    }
                }
                KxIcon {
                    anchors.centerIn: parent
                    visible: card.row.action !== "prioritize"
                    svg: card.row.action === "pause" ? KxIcons.pause : KxIcons.download
                    size: 18
                    color: KxTheme.textOnGold
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: card.row.action === "prioritize" ? page.prioritize(card.row.id)
                             : card.row.action === "pause" ? page.pause(card.row.id) : page.resume(card.row.id)
                }
            }
            KxIconButton {
                id: close
                objectName: "downloads-cancel-" + card.row.id
                anchors.right: parent.right; anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                size: 36; iconSize: 18
                icon: KxIcons.close
                label: "Hủy tải " + card.row.title
                tooltips: false
                action: () => page.cancel(card.row.id)
            }
        }
    }

    Component {
        id: groupRow
        Item {
            id: group
            readonly property var row: parent.row
            height: 30
            DlText {
                x: 16
                width: parent.width - 32 - count.width - 8
                anchors.bottom: parent.bottom
                text: group.row.title
                size: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            DlText {
                id: count
                anchors.right: parent.right; anchors.rightMargin: 16
                anchors.bottom: parent.bottom
                text: group.row.line
                size: 12
                color: KxTheme.textMuted
            }
        }
    }

    Component {
        id: doneRow
        Rectangle {
            id: card
            readonly property var row: parent.row
            objectName: "downloads-done-" + row.id
            height: Math.max(74, texts.implicitHeight + 20)
            radius: 14
            color: KxTheme.surface
            DlThumb {
                id: thumb
                objectName: "downloads-play-" + card.row.id
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                source: card.row.thumb
                playMark: !card.row.opening
                Accessible.role: Accessible.Button
                Accessible.name: "Xem " + card.row.title
                KxSpinner {
                    anchors.centerIn: parent
                    visible: card.row.opening
                    size: 20
                    color: KxTheme.gold
                    semanticLabel: "Đang tải"
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: page.openingId === ""
                    onClicked: page.play(card.row.id)
                }
            }
            Column {
                id: texts
                anchors.left: thumb.right; anchors.leftMargin: 12
                anchors.right: trash.left; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                DlText { width: parent.width; text: card.row.episodeTitle; size: 14; font.weight: Font.DemiBold; elide: Text.ElideRight }
                DlText { width: parent.width; text: card.row.line; size: 12; color: KxTheme.textMuted; elide: Text.ElideRight }
                DlText { visible: card.row.error !== ""; width: parent.width; text: card.row.error; size: 12; color: KxTheme.textMuted; wrapMode: Text.WordWrap }
            }
            KxIconButton {
                id: trash
                objectName: "downloads-delete-" + card.row.id
                anchors.right: parent.right; anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                size: 36; iconSize: 18
                icon: KxIcons.trash
                label: "Xóa " + card.row.title
                tooltips: false
                action: () => page.remove(card.row.id)
            }
        }
    }

    Component {
        id: emptyRow
        KxEmptyState {
            objectName: "downloads-empty"
            height: 320
            layout: "phone"
            icon: KxIcons.download
            title: "Chưa có tập nào được tải"
            detail: "Mở trang phim và bấm Tải về để xem khi không có mạng."
            actionLabel: "Tìm phim"
            action: () => page.findTitles()
        }
    }

    Component {
        id: othersRow
        Rectangle {
            id: box
            readonly property var row: parent.row
            objectName: "downloads-others"
            height: othersText.implicitHeight + 24
            radius: 12
            color: "transparent"
            border.color: KxTheme.border
            DlText {
                id: othersText
                x: 12; y: 12
                width: parent.width - 24 - remove.width - 8
                text: box.row.text
                size: 13
                color: KxTheme.textSoft
                wrapMode: Text.WordWrap
            }
            KxTextButton {
                id: remove
                objectName: "downloads-others-delete"
                anchors.right: parent.right; anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                label: "Xóa"
                danger: true
                action: () => page.removeOthers()
            }
        }
    }
}
