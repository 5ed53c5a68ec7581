import QtQuick
import QtQuick.Controls
import Tavirelo

// The desktop layout of the downloads page: the header with the bulk pause or resume, the total with the
// drive's free space, the download folder and its change, the queue, the finished episodes and the other
// accounts' episodes, in one column at most 1200 wide, all from a WinDownloadsState.
Rectangle {
    id: root

    property var router: null
    readonly property alias pageState: page

    function back() {
        if (router && router.canPop)
            router.pop()
        else if (router)
            router.go("/")
    }

    // Columns of cells at least `minimum` wide, 14 apart, in `width`.
    function columnsFor(width, minimum) {
        return Math.max(1, Math.floor((width + 14) / (minimum + 14)))
    }

    objectName: "win-downloads"
    color: KxTheme.background

    WinDownloadsState {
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

    component Picture: Rectangle {
        property string source
        color: "#2a1f3d"
        clip: true
        KxNetworkImage {
            anchors.fill: parent
            visible: parent.source !== ""
            source: parent.source
            displayWidth: parent.width
        }
    }

    Flickable {
        id: scroller

        objectName: "win-downloads-scroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(1200, scroller.width - 48)
            spacing: 24

            Item {
                width: parent.width
                height: 44

                KxTvFocusable {
                    id: backButton
                    objectName: "win-downloads-back"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40
                    radius: 20
                    semanticLabel: "Về trang chủ"
                    action: () => root.back()
                    KxIcon { anchors.centerIn: parent; svg: KxIcons.back; size: 22; color: KxTheme.textPrimary }
                }
                DlText {
                    anchors.left: backButton.right; anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đã tải"
                    size: 26
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                }
                KxOutlineButton {
                    objectName: "win-downloads-bulk"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.bulkAction !== "" && page.status === "ready"
                    size: KxButtonSize.small
                    label: page.bulkAction === "pause" ? "Tạm dừng tất cả" : "Tiếp tục tất cả"
                    loading: page.bulkBusy
                    action: () => page.bulk()
                }
            }

            KxErrorState {
                objectName: "win-downloads-error"
                visible: page.status === "error"
                width: parent.width
                height: visible ? 320 : 0
                title: "Không đọc được danh sách đã tải"
                detail: "Có lỗi khi đọc dữ liệu trên máy. Hãy thử lại."
                retryAction: () => page.retry()
            }

            Column {
                objectName: "win-downloads-loading"
                visible: page.status === "loading"
                width: parent.width
                spacing: 16
                Row {
                    spacing: 14
                    Repeater {
                        model: 3
                        KxSkeleton { width: (column.width - 28) / 3; height: 110 }
                    }
                }
                KxSkeleton { width: column.width; height: 96 }
                Row {
                    spacing: 14
                    Repeater {
                        model: 4
                        KxSkeleton { width: (column.width - 42) / 4; height: 170 }
                    }
                }
            }

            Grid {
                id: stats

                readonly property int cells: Math.min(2, root.columnsFor(width, 220))
                readonly property real cellWidth: (width - (cells - 1) * 14) / cells
                readonly property real cellHeight: cells === 2 ? Math.max(totalBox.implicitHeight, folderBox.implicitHeight) : -1

                visible: page.status === "ready"
                width: parent.width
                columns: cells
                spacing: 14

                Rectangle {
                    id: totalCard
                    objectName: "win-downloads-total"
                    width: stats.cellWidth
                    height: stats.cellHeight > 0 ? stats.cellHeight : totalBox.implicitHeight
                    radius: 16
                    color: KxTheme.surface
                    border.color: KxTheme.borderSoft
                    Column {
                        id: totalBox
                        x: 20
                        width: parent.width - 40
                        spacing: 6
                        topPadding: 18
                        bottomPadding: 18
                        DlText { text: "Phim đã tải"; size: 13; color: KxTheme.textMuted }
                        DlText { objectName: "win-downloads-total-size"; text: page.totalText; size: 30; font.weight: Font.Bold; color: KxTheme.gold }
                        DlText { objectName: "win-downloads-subline"; width: parent.width; text: page.subline; size: 13; color: KxTheme.textSoft; wrapMode: Text.WordWrap }
                    }
                }

                Rectangle {
                    objectName: "win-downloads-folder"
                    width: stats.cellWidth
                    height: stats.cellHeight > 0 ? stats.cellHeight : folderBox.implicitHeight
                    radius: 16
                    color: KxTheme.surface
                    border.color: KxTheme.borderSoft
                    Column {
                        id: folderBox
                        x: 20
                        width: parent.width - 40
                        spacing: 8
                        topPadding: 18
                        bottomPadding: 18
                        DlText { text: "Thư mục tải"; size: 13; color: KxTheme.textMuted }
                        DlText {
                            objectName: "win-downloads-folder-path"
                            width: parent.width
                            text: page.folder !== "" ? page.folder : "Chưa chọn (app sẽ hỏi khi tải lần đầu)"
                            size: 14
                            color: page.folder !== "" ? KxTheme.textPrimary : KxTheme.textMuted
                            wrapMode: Text.WrapAnywhere
                        }
                        KxOutlineButton {
                            objectName: "win-downloads-change-folder"
                            size: KxButtonSize.small
                            label: page.folder !== "" ? "Đổi thư mục" : "Chọn thư mục"
                            loading: page.folderBusy
                            action: () => page.changeFolder()
                        }
                        DlText {
                            objectName: "win-downloads-notice"
                            visible: page.notice !== ""
                            width: parent.width
                            text: page.notice
                            size: 13
                            color: page.noticeError ? KxTheme.errorText : KxTheme.greenText
                            wrapMode: Text.WordWrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: page.notice
                        }
                    }
                }
            }

            KxEmptyState {
                objectName: "win-downloads-empty"
                visible: page.status === "ready" && page.empty
                width: parent.width
                height: visible ? Math.max(280, implicitHeight) : 0
                icon: KxIcons.download
                title: "Chưa có tập nào được tải"
                detail: page.emptyDetail
            }

            Column {
                objectName: "win-downloads-queue"
                visible: page.status === "ready" && page.queueRows.count > 0
                width: parent.width
                spacing: 10

                SectionTitle { text: "HÀNG ĐỢI TẢI · tải lần lượt từng tập"; bottomPadding: 4 }

                Repeater {
                    model: page.queueRows

                    Rectangle {
                        id: queueRow

                        required property var row

                        objectName: "queue-" + row.id
                        width: column.width
                        height: Math.max(92, texts.implicitHeight + 24)
                        radius: 14
                        color: KxTheme.surface

                        Picture {
                            id: thumb
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 120; height: 68
                            radius: 8
                            source: queueRow.row.image
                        }
                        Column {
                            id: texts
                            anchors.left: thumb.right; anchors.leftMargin: 14
                            anchors.right: main.left; anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            DlText { width: parent.width; text: queueRow.row.title; size: 14; font.weight: Font.DemiBold; elide: Text.ElideRight }
                            KxProgressBar {
                                objectName: "queue-progress-" + queueRow.row.id
                                width: parent.width
                                value: queueRow.row.fraction
                                barHeight: 4
                                fillColor: queueRow.row.problem ? KxTheme.error : KxTheme.gold
                                Accessible.role: Accessible.ProgressBar
                                Accessible.name: queueRow.row.percent
                            }
                            DlText {
                                objectName: "queue-meta-" + queueRow.row.id
                                width: parent.width
                                text: queueRow.row.meta
                                size: 12
                                maximumLineCount: 2
                                wrapMode: Text.WordWrap
                                elide: Text.ElideRight
                                color: queueRow.row.problem ? KxTheme.errorText : KxTheme.textMuted
                            }
                        }
                        KxOutlineButton {
                            id: main
                            objectName: "queue-action-" + queueRow.row.id
                            anchors.right: cancelButton.left; anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            size: KxButtonSize.small
                            label: queueRow.row.actionLabel
                            semanticLabel: queueRow.row.actionLabel + " " + queueRow.row.title
                            action: () => page.queueAction(queueRow.row.id)
                        }
                        KxIconButton {
                            id: cancelButton
                            objectName: "queue-cancel-" + queueRow.row.id
                            anchors.right: parent.right; anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            size: 36; iconSize: 18
                            icon: KxIcons.close
                            label: "Hủy tải " + queueRow.row.title
                            action: () => page.cancel(queueRow.row.id)
                        }
                    }
                }
            }

            Column {
                objectName: "win-downloads-done"
                visible: page.status === "ready" && page.doneRows.count > 0
                width: parent.width
                spacing: 10

                SectionTitle { text: "ĐÃ TẢI XONG"; bottomPadding: 4 }

                Grid {
                    id: doneGrid

                    readonly property int cells: root.columnsFor(width, 260)
                    readonly property real cellWidth: (width - (cells - 1) * 14) / cells

                    width: parent.width
                    columns: cells
                    spacing: 14

                    Repeater {
                        model: page.doneRows

                        Rectangle {
                            id: doneCard

                            required property var row
                            readonly property bool opening: row.opening

                            objectName: "done-" + row.id
                            width: doneGrid.cellWidth
                            height: picture.height + doneTexts.implicitHeight + 24
                            radius: 14
                            color: KxTheme.surface
                            clip: true

                            KxTvFocusable {
                                id: picture
                                objectName: "done-play-" + doneCard.row.id
                                width: parent.width
                                height: width * 9 / 16
                                radius: 0
                                showRing: false
                                semanticLabel: "Xem " + doneCard.row.title
                                action: page.openingId === "" ? () => page.play(doneCard.row.id) : null
                                Picture { anchors.fill: parent; source: doneCard.row.image }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 56; height: 56; radius: 28
                                    color: "#99000000"
                                    KxIcon {
                                        anchors.centerIn: parent
                                        anchors.horizontalCenterOffset: 2
                                        visible: !doneCard.opening
                                        svg: KxIcons.play
                                        size: 28
                                        color: KxTheme.textPrimary
                                    }
                                    KxSpinner {
                                        anchors.centerIn: parent
                                        visible: doneCard.opening
                                        size: 24
                                        color: KxTheme.gold
                                        semanticLabel: "Đang mở"
                                    }
                                }
                            }
                            Column {
                                id: doneTexts
                                anchors.top: picture.bottom; anchors.topMargin: 12
                                x: 14
                                width: parent.width - 28 - trash.width - 6
                                spacing: 4
                                DlText {
                                    width: parent.width
                                    height: 2 * font.pixelSize * 1.35
                                    text: doneCard.row.title
                                    size: 14
                                    font.weight: Font.DemiBold
                                    maximumLineCount: 2
                                    wrapMode: Text.WordWrap
                                    elide: Text.ElideRight
                                }
                                DlText { objectName: "done-meta-" + doneCard.row.id; width: parent.width; text: doneCard.row.meta; size: 12; color: KxTheme.textMuted; elide: Text.ElideRight }
                            }
                            KxIconButton {
                                id: trash
                                objectName: "done-delete-" + doneCard.row.id
                                anchors.right: parent.right; anchors.rightMargin: 6
                                anchors.top: picture.bottom; anchors.topMargin: 8
                                size: 36; iconSize: 18
                                icon: KxIcons.trash
                                label: "Xóa " + doneCard.row.title
                                action: () => page.remove(doneCard.row.id)
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "win-downloads-others"
                visible: page.status === "ready" && page.othersText !== ""
                width: parent.width
                height: Math.max(56, othersText.implicitHeight + 28)
                radius: 14
                color: "transparent"
                border.color: KxTheme.border

                KxIcon {
                    id: lockIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    svg: KxIcons.lock
                    size: 18
                    color: KxTheme.textMuted
                }
                DlText {
                    id: othersText
                    anchors.left: lockIcon.right; anchors.leftMargin: 12
                    anchors.right: removeOthers.left; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.othersText
                    size: 13
                    color: KxTheme.textSoft
                    wrapMode: Text.WordWrap
                }
                KxOutlineButton {
                    id: removeOthers
                    objectName: "win-downloads-others-delete"
                    anchors.right: parent.right; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    size: KxButtonSize.small
                    label: "Xóa khỏi máy"
                    action: () => page.removeOthers()
                }
            }
        }
    }
}
