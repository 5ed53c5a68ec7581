import QtQuick
import QtQuick.Controls
import Tavirelo

// The confirm-download sheet over the window (scrim 0xB8050806): episodes, variant, storage, network note and
// buttons of its ConfirmDownloadSheetModel. `result` is the number queued once the model finished, else null.
Drawer {
    id: drawer

    required property ConfirmDownloadSheetModel sheet
    property var result: null
    readonly property var toneColors: ({ ok: "#6BD34E", warn: "#E9C04F", block: "#FF8A65", unknown: "#A4AEA7" })

    edge: Qt.BottomEdge
    width: parent ? Math.min(parent.width, 640) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(body.implicitHeight + 32, parent ? parent.height * 0.92 : body.implicitHeight)
    modal: true
    dim: true
    padding: 0
    background: Rectangle {
        color: KxTheme.surfaceLow
        radius: 18
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
    }

    Connections {
        target: drawer.sheet
        function onFinished(count) {
            drawer.result = count
            drawer.close()
        }
    }

    contentItem: Flickable {
        objectName: "dl-sheet-scroll"
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.name: "Tải về máy"

        Column {
            id: body

            x: 18
            y: 10
            width: drawer.width - 36
            spacing: 14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 4; radius: 2
                color: KxTheme.borderStrong
            }

            Row {
                width: parent.width
                spacing: 12
                DlText {
                    id: heading
                    text: "Tải về máy"
                    size: 18
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                }
                DlText {
                    width: parent.width - heading.width - 12
                    anchors.baseline: heading.baseline
                    text: drawer.sheet.titleName
                    size: 13
                    color: KxTheme.textMuted
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignRight
                }
            }

            Flow {
                objectName: "dl-variants"
                visible: drawer.sheet.variantChips.length > 0
                width: parent.width
                spacing: 8
                DlText {
                    height: 36
                    verticalAlignment: Text.AlignVCenter
                    text: "Bản tải"
                    size: 13
                    color: KxTheme.textMuted
                }
                Repeater {
                    model: drawer.sheet.variantChips
                    KxFilterChip {
                        required property var modelData
                        required property int index
                        objectName: "dl-variant-" + index
                        layout: "phone"
                        label: modelData.label
                        selected: modelData.selected
                        semanticLabel: "Bản " + modelData.label
                        action: () => drawer.sheet.chooseVariant(index - 1)
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: episodes.height + footer.height + 1
                radius: 12
                color: KxTheme.surface
                border.color: KxTheme.border

                ListView {
                    id: episodes

                    objectName: "dl-episodes"
                    width: parent.width
                    height: Math.min(contentHeight, 253)
                    clip: true
                    interactive: contentHeight > height
                    model: drawer.sheet.rows
                    delegate: Loader {
                        required property var modelData
                        width: ListView.view.width
                        sourceComponent: modelData.header !== undefined ? sessionRow : episodeRow
                        property var row: modelData
                    }
                }
                Rectangle { y: episodes.height; width: parent.width; height: 1; color: KxTheme.border }
                Item {
                    id: footer
                    y: episodes.height + 1
                    width: parent.width
                    height: 40
                    DlText {
                        objectName: "dl-footer-count"
                        anchors.left: parent.left; anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Tổng " + drawer.sheet.pickCount + " tập"
                        size: 13
                        color: KxTheme.textSoft
                    }
                    DlText {
                        objectName: "dl-footer-size"
                        anchors.right: parent.right; anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: drawer.sheet.needText
                        size: 14
                        font.weight: Font.Bold
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 8
                Repeater {
                    model: drawer.sheet.locations
                    Rectangle {
                        required property var modelData
                        objectName: "dl-location-" + modelData.id
                        width: (parent.width - 8 * (drawer.sheet.locations.length - 1)) / drawer.sheet.locations.length
                        height: 56
                        radius: 12
                        color: modelData.selected ? KxTheme.goldFill : KxTheme.surface
                        border.width: modelData.selected ? 2 : 1
                        border.color: modelData.selected ? KxTheme.gold : KxTheme.border
                        Accessible.role: Accessible.Button
                        Accessible.selected: modelData.selected
                        Accessible.name: modelData.name + ", " + modelData.line
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 20
                            DlText { width: parent.width; text: modelData.name; size: 14; font.weight: Font.Bold; elide: Text.ElideRight }
                            DlText { width: parent.width; text: modelData.line; size: 12; color: KxTheme.textMuted; elide: Text.ElideRight }
                        }
                        MouseArea { anchors.fill: parent; onClicked: drawer.sheet.chooseLocation(modelData.id) }
                    }
                }
            }

            Row {
                spacing: 0
                DlText { text: drawer.sheet.freeText; size: 13; color: KxTheme.textSoft }
                DlText {
                    visible: drawer.sheet.freeKnown
                    text: " · Sau khi tải còn "
                    size: 13
                    color: KxTheme.textSoft
                }
                DlText {
                    objectName: "dl-after"
                    visible: drawer.sheet.freeKnown
                    text: drawer.sheet.afterText
                    size: 13
                    font.weight: Font.Bold
                    color: drawer.toneColors[drawer.sheet.verdictTone]
                }
            }

            Rectangle {
                width: parent.width
                height: verdictText.implicitHeight + 20
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.25)
                border.color: drawer.toneColors[drawer.sheet.verdictTone]
                DlText {
                    id: verdictText
                    objectName: "dl-verdict"
                    x: 12; y: 10
                    width: parent.width - 24
                    text: drawer.sheet.verdictMessage
                    size: 13
                    wrapMode: Text.WordWrap
                    color: drawer.toneColors[drawer.sheet.verdictTone]
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            Row {
                visible: drawer.sheet.note !== ""
                width: parent.width
                spacing: 10
                KxIcon {
                    svg: drawer.sheet.noteIcon !== "" ? KxIcons[drawer.sheet.noteIcon] : ""
                    size: 18
                    color: KxTheme.gold
                }
                DlText {
                    objectName: "dl-note"
                    width: parent.width - 28
                    text: drawer.sheet.note
                    size: 13
                    color: KxTheme.textSoft
                    wrapMode: Text.WordWrap
                }
            }

            DlText {
                objectName: "dl-error"
                visible: drawer.sheet.error !== ""
                width: parent.width
                text: drawer.sheet.error
                size: 13
                color: KxTheme.orange
                wrapMode: Text.WordWrap
            }

            DlBigButton {
                objectName: "dl-big"
                width: parent.width
                label: drawer.sheet.bigLabel
                busy: drawer.sheet.busy
                action: drawer.sheet.buttonsEnabled ? () => drawer.sheet.submitBig() : null
            }
            DlOutlineButton {
                objectName: "dl-outline"
                visible: drawer.sheet.outlineLabel !== ""
                width: parent.width
                label: drawer.sheet.outlineLabel
                action: drawer.sheet.buttonsEnabled ? () => drawer.sheet.submitOutline() : null
            }
        }
    }

    Component {
        id: sessionRow
        Item {
            height: 36
            EpisodeSessionTitle {
                objectName: "dl-session-" + parent.parent.row.header
                anchors.left: parent.left; anchors.leftMargin: 14
                anchors.right: parent.right; anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                title: parent.parent.row.header
                fontSize: 14
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: KxTheme.borderSoft }
        }
    }

    Component {
        id: episodeRow
        Item {
            id: rowItem
            readonly property var row: parent.row
            objectName: "dl-episode-" + row.id
            height: 46
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: row.checked
            Accessible.name: row.label + ", " + row.status
            DlCheckbox {
                id: box
                anchors.left: parent.left; anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                checked: rowItem.row.checked
                enabled_: rowItem.row.enabled
            }
            DlText {
                anchors.left: box.right; anchors.leftMargin: 12
                anchors.right: status.left; anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.row.label
                size: 14
                elide: Text.ElideRight
                color: rowItem.row.enabled ? KxTheme.textPrimary : KxTheme.textFaint
            }
            DlText {
                id: status
                objectName: "dl-status-" + rowItem.row.id
                anchors.right: parent.right; anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.row.status
                size: 13
                font.weight: rowItem.row.enabled ? Font.Bold : Font.Normal
                color: rowItem.row.tone === "bright" ? KxTheme.textPrimary
                     : rowItem.row.tone === "done" ? KxTheme.green : KxTheme.textFaint
            }
            Rectangle {
                visible: !rowItem.row.last
                anchors.bottom: parent.bottom
                width: parent.width; height: 1
                color: KxTheme.borderSoft
            }
            MouseArea {
                anchors.fill: parent
                enabled: rowItem.row.enabled
                onClicked: drawer.sheet.toggle(rowItem.row.id)
            }
        }
    }
}
