import QtQuick
import QtQuick.Controls
import Tavirelo

// The TV layout of the downloads page, driven by the remote: at the left the title, the storage card of the
// download location, its space warning and the three settings; at the right the finished episodes, then the
// queue, each a row with its chips. The first chip of the first row has the focus at first; left from a
// row's first chip goes to the settings, right from the settings back to the rows. All from a
// TvDownloadsState.
Rectangle {
    id: root

    property var router: null
    readonly property alias pageState: page
    // The first row's first chip took the focus once.
    property bool focusPlaced: false

    // Opens a picker; once it has closed, `onAnswer` gets its answer (none after Back).
    function openPicker(component, properties, onAnswer) {
        const picker = component.createObject(root, properties)
        picker.answered.connect(answer => { if (answer !== undefined) onAnswer(answer) })
        picker.open()
    }
    function openLocationPicker() {
        root.openPicker(locationPicker, { locations: page.locationOptions, note: page.locationNote },
                        id => page.chooseLocation(id))
    }
    function openNightPicker(exactAlarmAllowed) {
        root.openPicker(nightPicker, { windows: page.nightOptions, exactAlarmAllowed: exactAlarmAllowed },
                        picked => page.chooseNight(picked.start, picked.end))
    }
    // A dialog (the no-space one the page may offer by itself) holds the window.
    function dialogOpen() {
        const overlay = root.Overlay.overlay
        if (overlay === null)
            return false
        // A list property, not an array, once the view is compiled ahead.
        for (let i = 0; i < overlay.children.length; ++i) {
            if (overlay.children[i].visible)
                return true
        }
        return false
    }
    // Focuses row `index` (a header gives way to the next row the way it goes), on its chip at `chip`.
    function focusRow(index, step, chip) {
        for (let i = index; i >= 0 && i < list.count; i += step) {
            list.positionViewAtIndex(i, ListView.Contain)
            const slot = list.itemAtIndex(i)
            const item = slot ? slot.content : null
            if (item && item.focusChip) {
                list.currentIndex = i
                // Its focus ring, 7 outside it, stays inside the list.
                const top = slot.y - 8
                const bottom = slot.y + slot.height + 8
                if (top < list.contentY)
                    list.contentY = top
                else if (bottom > list.contentY + list.height)
                    list.contentY = bottom - list.height
                item.focusChip(chip)
                return true
            }
        }
        return false
    }
    function focusRows() {
        return root.focusRow(Math.max(0, list.currentIndex), 1, 0)
    }

    objectName: "tv-downloads"
    color: KxTheme.background

    TvDownloadsState {
        id: page

        view: root
        router: root.router
        onNightPickerWanted: allowed => root.openNightPicker(allowed)
    }

    Component {
        id: locationPicker
        TvLocationPicker {}
    }
    Component {
        id: nightPicker
        TvNightPicker { openExactAlarmSettings: () => page.openExactAlarmSettings() }
    }

    KxEmptyState {
        objectName: "tv-downloads-off"
        visible: page.status === "off"
        anchors.fill: parent
        layout: "tv"
        icon: KxIcons.download
        title: "Tải về đang tạm tắt"
        detail: "Bạn vẫn xem online được. Tính năng tải về sẽ mở lại sau."
    }

    Loader {
        anchors.fill: parent
        active: page.status === "error"
        sourceComponent: KxErrorState {
            objectName: "tv-downloads-error"
            layout: "tv"
            title: "Không đọc được danh sách đã tải"
            retryAction: () => page.retry()
        }
    }

    // The shape of the two columns while the records or the locations load.
    Row {
        objectName: "tv-downloads-skeleton"
        visible: page.status === "loading"
        x: 56
        y: 40
        spacing: 40

        Column {
            width: 400
            spacing: 16

            KxSkeleton { width: 160; height: 36; radius: 8 }
            KxSkeleton { width: 400; height: 150; radius: 14 }
            Repeater {
                model: 3
                KxSkeleton { width: 400; height: 60; radius: 10 }
            }
        }
        Column {
            width: root.width - 112 - 440
            spacing: 14

            KxSkeleton { width: 260; height: 20; radius: 6 }
            Repeater {
                model: 3
                KxSkeleton { width: parent.width; height: 144; radius: 16 }
            }
        }
    }

    Row {
        visible: page.status === "ready"
        x: 56
        y: 40
        width: root.width - 112
        height: root.height - 80
        spacing: 40

        FocusScope {
            id: left

            width: 400
            height: parent.height
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                    event.accepted = KxFocus.stepFocusWithin(settings, event.key === Qt.Key_Down) || true
                else if (event.key === Qt.Key_Right)
                    event.accepted = root.focusRows()
            }

            Flickable {
                anchors.fill: parent
                contentHeight: leftColumn.implicitHeight + 16
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Column {
                    id: leftColumn

                    // Room for the focus rings.
                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 20

                    DlText {
                        text: "Đã tải"
                        size: 34
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    TvStorageCard {
                        visible: page.hasLocation
                        width: parent.width
                        name: page.locationName
                        usedText: page.usedText
                        freeLine: page.freeLine
                        freeKnown: page.freeKnown
                        freeText: page.freeText
                        episodesText: page.episodesText
                        tight: page.spaceTight
                    }
                    TvAlertBox {
                        objectName: !page.alert ? "" : page.alert.severe ? "tv-space-alert-full" : "tv-space-alert-low"
                        visible: !!page.alert
                        width: parent.width
                        title: page.alert?.title ?? ""
                        body: page.alert?.body ?? ""
                        severe: page.alert?.severe ?? false
                    }
                    Column {
                        id: settings

                        width: parent.width
                        spacing: 12

                        TvSettingRow {
                            objectName: "tv-setting-location"
                            width: parent.width
                            label: "Nơi lưu"
                            value: page.locationShort
                            picker: true
                            action: page.hasLocation ? () => root.openLocationPicker() : null
                        }
                        TvSettingRow {
                            objectName: "tv-setting-autodelete"
                            width: parent.width
                            label: "Tự xóa tập đã xem xong"
                            value: page.autoDelete ? "Bật" : "Tắt"
                            valueColor: page.autoDelete ? KxTheme.green : KxTheme.textMuted
                            toggled: page.autoDelete
                            action: () => page.toggleAutoDelete()
                        }
                        TvSettingRow {
                            objectName: "tv-setting-night"
                            width: parent.width
                            label: "Tải ban đêm"
                            value: page.nightValue
                            valueColor: page.nightOn ? KxTheme.green : KxTheme.textMuted
                            toggled: page.nightOn
                            action: () => page.pickNight()
                        }
                    }
                }
            }
        }

        FocusScope {
            id: right

            width: parent.width - 440
            height: parent.height
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                    const step = event.key === Qt.Key_Down ? 1 : -1
                    const current = list.currentItem ? list.currentItem.content : null
                    const chip = current && current.focusedChip ? current.focusedChip() : 0
                    root.focusRow(list.currentIndex + step, step, chip)
                    event.accepted = true
                } else if (event.key === Qt.Key_Left) {
                    event.accepted = KxFocus.placeInitialFocus(settings) || true
                }
            }

            // Loaded only when shown: its button takes the focus as it comes.
            Loader {
                anchors.fill: parent
                active: page.status === "ready" && list.count === 0
                sourceComponent: KxEmptyState {
                    objectName: "tv-downloads-empty"
                    layout: "tv"
                    icon: KxIcons.download
                    title: "Chưa có tập nào được tải"
                    detail: "Mở trang phim, chọn tập rồi bấm \"Tải về\" để xem khi không có mạng."
                    actionLabel: "Khám phá phim"
                    action: () => { if (root.router) root.router.go("/") }
                }
            }

            ListView {
                id: list

                objectName: "tv-downloads-list"
                anchors.fill: parent
                visible: count > 0
                topMargin: 8
                bottomMargin: 8
                clip: true
                spacing: 14
                keyNavigationEnabled: false
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                model: page.rows

                delegate: Item {
                    id: slot

                    required property var row
                    required property int index
                    readonly property Item content: loader.item

                    width: ListView.view.width
                    height: loader.height

                    // Inset so that the focus ring stays inside the list, which clips at its edges.
                    Loader {
                        id: loader

                        x: 8
                        width: parent.width - 16
                        sourceComponent: slot.row.kind === "header" ? header : episode
                    }

                    Component {
                        id: header

                        DlText {
                            objectName: slot.row.key
                            topPadding: slot.index > 0 ? 12 : 0
                            text: slot.row.text
                            size: 14
                            font.weight: Font.Bold
                            font.letterSpacing: 1.2
                            color: KxTheme.textMuted
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                    }
                    Component {
                        id: episode

                        TvDownloadItemRow {
                            id: episodeRow

                            row: slot.row
                            act: (action, id) => page.act(action, id)
                            Component.onCompleted: {
                                if (!root.focusPlaced && slot.index === 1) {
                                    root.focusPlaced = true
                                    list.currentIndex = slot.index
                                    Qt.callLater(() => { if (!root.dialogOpen()) episodeRow.focusChip(0) })
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
