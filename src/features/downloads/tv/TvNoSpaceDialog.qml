import QtQuick
import QtQuick.Templates as T
import Tavirelo

// When a location has no room for an episode: what the episode needs and what the location has, then one
// choice a line (delete watched episodes, save on another location, watch online), the first focused.
// `result` is the chosen option's position once it closed the dialog; Back closes it with null.
T.Popup {
    id: root

    // { parts: five texts, options: their labels }
    required property var model
    property var result: null

    readonly property string heading: "Không đủ chỗ để tải tập này"

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    width: Math.min(620, parent ? parent.width - 48 : 620)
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
        Keys.onUpPressed: event => { KxFocus.stepFocusWithin(content, false); event.accepted = true }
        Keys.onDownPressed: event => { KxFocus.stepFocusWithin(content, true); event.accepted = true }

        Flickable {
            anchors.fill: parent
            contentHeight: panel.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Rectangle {
                id: panel

                objectName: "tv-no-space"
                width: parent.width
                implicitHeight: column.implicitHeight + 64
                radius: 24
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
                Accessible.role: Accessible.Grouping
                Accessible.name: root.heading

                Column {
                    id: column

                    x: 36
                    y: 32
                    width: parent.width - 72
                    spacing: 10

                    DlText {
                        width: parent.width
                        size: 24
                        font.weight: Font.ExtraBold
                        text: root.heading
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                    }
                    DlText {
                        objectName: "tv-nospace-message"
                        width: parent.width
                        size: 17
                        lineHeightFactor: 1.4
                        color: KxTheme.textSoft
                        wrapMode: Text.Wrap
                        textFormat: Text.StyledText
                        text: {
                            const parts = root.model.parts.map(part => part.replace(/&/g, "&amp;").replace(/</g, "&lt;"))
                            return parts[0] + "<b><font color=\"" + KxTheme.textPrimary + "\">" + parts[1] + "</font></b>" + parts[2]
                                 + "<b><font color=\"" + KxTheme.error + "\">" + parts[3] + "</font></b>" + parts[4]
                        }
                        Accessible.name: root.model.parts.join("")
                    }
                    Item { width: 1; height: 8 }
                    Repeater {
                        model: root.model.options

                        TvOptionButton {
                            required property var modelData
                            required property int index

                            objectName: "tv-nospace-option-" + index
                            width: column.width
                            label: modelData
                            autofocus: index === 0
                            action: () => {
                                root.result = index
                                root.close()
                            }
                        }
                    }
                }
            }
        }
    }
}
