import QtQuick
import QtQuick.Templates as T
import Tavirelo

// Where the TV downloads an episode: one card per storage location (what it has free and what stays after
// the episode), then a button per location where it fits, the one with the most room left first, and "Hủy".
// The preferred location's button has focus first ("Hủy" when none fits); the focused location's card wears
// the gold ring. `result` is the picked location's id once its button closed the dialog; "Hủy" and Back
// close it with null.
T.Popup {
    id: root

    // { title, size, sizeKnown, subtitle, preferredId, cards: [{ id, name, free, message, tone }],
    //   buttons: [{ id, label }] }
    required property var model
    property var result: null
    // The location whose card is lit; "" while "Hủy" has focus.
    property string focusedId: model.preferredId

    function toneColor(tone) {
        return tone === "ok" ? "#ff6bd34e" : tone === "warn" ? KxTheme.gold : tone === "block" ? KxTheme.error
                                                                                                 : KxTheme.textMuted
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    width: Math.min(820, parent ? parent.width - 48 : 820)
    height: Math.min(panel.implicitHeight, parent ? parent.height - 48 : panel.implicitHeight)
    closePolicy: T.Popup.CloseOnEscape
    T.Overlay.modal: Rectangle { color: KxTheme.scrimTv }
    background: Item {}
    // Focus for the keys also while no button can take it.
    onOpened: content.forceActiveFocus()

    contentItem: FocusScope {
        id: content

        focus: true
        Keys.onBackPressed: root.close()
        Keys.onLeftPressed: event => { KxFocus.stepFocusWithin(content, false); event.accepted = true }
        Keys.onRightPressed: event => { KxFocus.stepFocusWithin(content, true); event.accepted = true }

        Flickable {
            anchors.fill: parent
            contentHeight: panel.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Rectangle {
                id: panel

                objectName: "tv-confirm-download"
                width: parent.width
                implicitHeight: column.implicitHeight + 64
                radius: 24
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
                Accessible.role: Accessible.Grouping
                Accessible.name: root.model.title

                Column {
                    id: column

                    x: 36
                    y: 32
                    width: parent.width - 72
                    spacing: 14

                    Item {
                        width: parent.width
                        height: Math.max(heading.implicitHeight, sizeText.implicitHeight)

                        DlText {
                            id: heading

                            width: parent.width - sizeText.width - 20
                            size: 26
                            font.weight: Font.ExtraBold
                            text: root.model.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Accessible.role: Accessible.Heading
                        }
                        DlText {
                            id: sizeText

                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            size: 20
                            font.weight: Font.Bold
                            color: root.model.sizeKnown ? KxTheme.gold : KxTheme.textMuted
                            text: root.model.size
                        }
                    }
                    DlText {
                        width: parent.width
                        size: 16
                        color: KxTheme.textMuted
                        text: root.model.subtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: root.model.cards

                        Rectangle {
                            id: card

                            required property var modelData
                            readonly property bool lit: modelData.id === root.focusedId

                            objectName: "tv-plan-" + modelData.id
                            width: column.width
                            height: cardColumn.implicitHeight + 28
                            radius: 16
                            color: lit ? KxTheme.surfaceHigh : KxTheme.surfaceLow
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.name + ", " + modelData.free + ". " + modelData.message

                            KxFocusRing {
                                visible: card.lit
                                contentRadius: card.radius
                                ringWidth: 3
                                gap: 0
                            }
                            Column {
                                id: cardColumn

                                x: 20
                                y: 14
                                width: parent.width - 40
                                spacing: 6

                                Item {
                                    width: parent.width
                                    height: Math.max(nameText.implicitHeight, freeText.implicitHeight)

                                    DlText {
                                        id: nameText

                                        width: parent.width - freeText.width - 16
                                        size: 18
                                        font.weight: Font.Bold
                                        text: card.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                    }
                                    DlText {
                                        id: freeText

                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        size: 15
                                        color: KxTheme.textSoft
                                        text: card.modelData.free
                                    }
                                }
                                DlText {
                                    width: parent.width
                                    size: 15
                                    color: root.toneColor(card.modelData.tone)
                                    text: card.modelData.message
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                    Item { width: 1; height: 4 }
                    TvButtonRow {
                        width: parent.width

                        Repeater {
                            model: root.model.buttons

                            TvDialogButton {
                                required property var modelData

                                objectName: "tv-download-to-" + modelData.id
                                label: modelData.label
                                autofocus: modelData.id === root.model.preferredId
                                action: () => {
                                    root.result = modelData.id
                                    root.close()
                                }
                                onFocusedChanged: if (focused) root.focusedId = modelData.id
                            }
                        }
                        TvDialogButton {
                            objectName: "tv-download-cancel"
                            label: "Hủy"
                            autofocus: root.model.buttons.length === 0
                            action: () => root.close()
                            onFocusedChanged: if (focused) root.focusedId = ""
                        }
                    }
                }
            }
        }
    }
}
