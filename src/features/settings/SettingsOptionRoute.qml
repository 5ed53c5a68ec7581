import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavirelo

// One open option picker of SettingsOptions: the title, then one entry per option (the current one in bold
// gold with a check). `answered` comes exactly once, when the picker has closed: with the tapped option's
// value, or with undefined when it was dismissed or the place it was shown in went away. The route then
// removes itself.
Item {
    id: route

    property string title
    property var options: []
    property var current
    property var chosen: undefined
    property bool done: false
    readonly property string layout: KxLayout.layout

    signal answered(var value)

    function open() {
        const shown = (layout === "phone" ? sheet : dialog).createObject(route)
        shown.closed.connect(() => {
            if (!route)
                return
            route.finish()
            route.destroy()
        })
        shown.open()
    }

    function finish() {
        if (done)
            return
        done = true
        answered(chosen)
    }

    Component.onDestruction: finish()

    component OptionList: Column {
        id: list

        property var closeAction: null

        spacing: 0

        KxText {
            width: parent.width
            bottomPadding: 8
            text: route.title
            font.family: textStyle.family
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            color: KxTheme.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Repeater {
            model: route.options

            Item {
                id: entry

                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === route.current

                objectName: "settings-option-" + index
                width: list.width
                implicitHeight: Math.max(50, entryTexts.implicitHeight + 16)
                activeFocusOnTab: true
                focus: selected

                function choose() {
                    route.chosen = modelData.value
                    list.closeAction()
                }

                Keys.onPressed: event => {
                    if (KxFocus.isActivationKey(event.key, event.modifiers)) {
                        entry.choose()
                        event.accepted = true
                    }
                }

                Column {
                    id: entryTexts
                    anchors { left: parent.left; right: check.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    KxText {
                        width: parent.width
                        text: entry.modelData.label
                        font.family: textStyle.family
                        font.pixelSize: 15
                        font.weight: entry.selected ? Font.Bold : Font.Normal
                        color: entry.selected ? KxTheme.gold : KxTheme.textPrimary
                        wrapMode: Text.Wrap
                    }
                    KxText {
                        width: parent.width
                        visible: (entry.modelData.hint || "") !== ""
                        text: entry.modelData.hint || ""
                        font.family: textStyle.family
                        font.pixelSize: 12
                        color: KxTheme.textMuted
                        wrapMode: Text.Wrap
                    }
                }
                KxIcon {
                    id: check
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    svg: KxIcons.check
                    size: 20
                    color: KxTheme.gold
                    visible: entry.selected
                }
                KxFocusRing {
                    visible: entry.activeFocus
                    contentRadius: 10
                    ringWidth: 2
                    gap: 0
                }
                TapHandler { onTapped: entry.choose() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }

                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: choose()
            }
        }
    }

    Component {
        id: sheet

        Drawer {
            id: drawer

            edge: Qt.BottomEdge
            width: parent ? parent.width : 0
            height: panel.implicitHeight
            modal: true
            dim: true
            interactive: true
            focus: true
            padding: 0
            background: Item {}

            contentItem: Item {
                id: panel

                objectName: "settings-options"
                implicitHeight: sheetColumn.implicitHeight + 36
                clip: true

                // Taller than the sheet, so that only the top corners show rounded.
                Rectangle {
                    width: parent.width
                    height: parent.height + 24
                    radius: 24
                    color: KxTheme.surface
                    border.width: 1
                    border.color: KxTheme.border
                }

                Column {
                    id: sheetColumn
                    x: 20
                    y: 10
                    width: parent.width - 40
                    spacing: 14

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 4
                        radius: 2
                        color: KxTheme.borderStrong
                    }
                    OptionList {
                        width: parent.width
                        closeAction: () => drawer.close()
                    }
                }
            }
        }
    }

    Component {
        id: dialog

        T.Popup {
            id: popup

            parent: T.Overlay.overlay
            anchors.centerIn: parent
            modal: true
            dim: true
            focus: true
            width: Math.min(420, (parent ? parent.width : 420) - 32)
            implicitHeight: dialogColumn.implicitHeight + 48
            padding: 0
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            T.Overlay.modal: Rectangle { color: KxTheme.scrimDialog }

            background: Rectangle {
                objectName: "settings-options"
                radius: 20
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
            }
            contentItem: FocusScope {
                OptionList {
                    id: dialogColumn
                    x: 24
                    y: 24
                    width: parent.width - 48
                    closeAction: () => popup.close()
                }
            }
        }
    }
}
