import QtQuick
import QtQuick.Templates as T
import Tavirelo

// The in-page player's quality button: the current variant's short label in a small pill; a tap opens the
// list of variants above it, the current one ticked and in gold. Picking one emits `picked`, even the current
// one; the menu's opening and closing are announced so that the controls stay while it is open.
Item {
    id: root

    property var variants: []  // [{id, label}]
    property string variantId  // empty: the first variant

    signal picked(string id)
    signal menuOpened()
    signal menuClosed()

    readonly property string currentId: variantId !== "" ? variantId : (variants.length > 0 ? variants[0].id : "")
    readonly property var current: {
        for (let i = 0; i < variants.length; ++i) {
            if (variants[i].id === currentId)
                return variants[i]
        }
        return variants.length > 0 ? variants[0] : null
    }

    function openMenu() {
        if (variants.length === 0)
            return
        menuOpened()
        menu.pickedId = null
        menu.open()
    }

    objectName: "shared-inline-variant"
    implicitWidth: pill.width + 8
    implicitHeight: 44
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: "Chất lượng"
    Accessible.onPressAction: openMenu()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            root.openMenu()
        }
    }

    Rectangle {
        id: pill
        anchors.centerIn: parent
        width: label.implicitWidth + 16
        height: 24
        radius: 6
        color: area.containsMouse ? "#40f4f2ed" : "#26f4f2ed"
        border.width: 1
        border.color: "#59f4f2ed"

        SharedText {
            id: label
            anchors.centerIn: parent
            text: root.current ? InlinePlayerRules.shortVariantLabel(root.current.id, root.current.label) : ""
            size: 12
            weight: Font.Bold
            lineHeight: 1
        }
        KxFocusRing {
            visible: root.activeFocus
            contentRadius: pill.radius
            gap: 2
            ringWidth: 2
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openMenu()
    }
    KxToolTip {
        visible: area.containsMouse && !menu.visible
        delay: 600
        text: "Chất lượng"
    }

    T.Popup {
        id: menu
        objectName: "shared-inline-variant-menu"

        property var pickedId: null

        modal: true
        dim: false
        x: root.width - width
        y: -height - 4
        padding: 6
        implicitWidth: 240
        implicitHeight: column.implicitHeight + topPadding + bottomPadding
        onClosed: {
            root.menuClosed()
            if (pickedId !== null)
                root.picked(pickedId)
        }

        background: Rectangle {
            radius: 10
            color: "#f20e1510"
            border.width: 1
            border.color: KxTheme.border
        }
        contentItem: Column {
            id: column
            Repeater {
                model: root.variants
                delegate: Rectangle {
                    id: item
                    required property var modelData
                    readonly property bool isCurrent: modelData.id === root.currentId

                    objectName: "shared-inline-variant-" + modelData.id
                    width: column.width
                    height: 36
                    radius: 6
                    color: itemArea.containsMouse ? "#1ff4f2ed" : "transparent"

                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData.label
                    Accessible.checked: isCurrent

                    Row {
                        id: row
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        SharedText {
                            width: 20
                            text: item.isCurrent ? "✓" : ""
                            color: KxTheme.gold
                            weight: Font.Bold
                            lineHeight: 1
                        }
                        SharedText {
                            width: item.width - 36
                            elide: Text.ElideRight
                            text: item.modelData.label
                            weight: item.isCurrent ? Font.Bold : Font.Medium
                            color: item.isCurrent ? KxTheme.gold : KxTheme.textPrimary
                            lineHeight: 1
                        }
                    }
                    MouseArea {
                        id: itemArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            menu.pickedId = item.modelData.id
                            menu.close()
                        }
                    }
                }
            }
        }
    }
}
