import QtQuick
import Tavirelo

// The TV side menu: the logo mark and one large focusable item per destination; up and down move
// through them in list order.
Rectangle {
    id: root

    property int selectedIndex: -1
    property var destinations: []

    signal itemSelected(int index)
    // Every key press that reaches the menu, before the menu moves the focus.
    signal keyDown(int key)

    // Focuses one item (an index out of range means the first); false when no item can take the focus.
    function focusItem(index) {
        if (items.count === 0)
            return false
        const target = items.itemAt(index < 0 || index >= items.count ? 0 : index)
        if (!target || !target.visible || !target.enabled || target.Window.window === null)
            return false
        target.focusable.forceActiveFocus(Qt.OtherFocusReason)
        return target.focusable.activeFocus
    }

    function focusedIndex() {
        for (let i = 0; i < items.count; ++i) {
            if (items.itemAt(i).focusable.activeFocus)
                return i
        }
        return -1
    }

    width: 118
    color: "#ff0e1510"

    Component.onCompleted: KxTvSidebars.add(root)
    Component.onDestruction: KxTvSidebars.remove(root)

    Keys.onPressed: event => {
        keyDown(event.key)
        const current = focusedIndex()
        if (event.key === Qt.Key_Up)
            event.accepted = current > 0 && focusItem(current - 1)
        else if (event.key === Qt.Key_Down)
            event.accepted = current >= 0 && current + 1 < items.count && focusItem(current + 1)
    }

    Flickable {
        anchors { fill: parent; leftMargin: 24; topMargin: 36; rightMargin: 8; bottomMargin: 36 }
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width

            KxLogoMark {
                size: 52
                radius: 12
                semanticLabel: "TAVIRELO"
            }
            Item { width: 1; height: 18 }

            Repeater {
                id: items
                model: root.destinations

                Column {
                    id: slot

                    required property var modelData
                    required property int index
                    readonly property alias focusable: item

                    Item { width: 1; height: 10 }

                    KxTvFocusable {
                        id: item

                        readonly property bool selected: slot.index === root.selectedIndex

                        objectName: "kx-tv-item-" + slot.modelData.id
                        radius: 14
                        focusScale: 1.06
                        ringWidth: 3
                        ringGap: 2
                        padding: 0
                        semanticLabel: slot.modelData.tooltip || slot.modelData.label
                        action: () => root.itemSelected(slot.index)
                        Accessible.selected: selected

                        background: Rectangle {
                            implicitWidth: 86
                            implicitHeight: 60
                            radius: 14
                            color: item.selected || item.focused ? "#ff1e2a22" : "transparent"
                            Behavior on color { ColorAnimation { duration: 120 } }
                        }

                        contentItem: Item {
                            implicitWidth: 86
                            implicitHeight: 60

                            Column {
                                anchors.centerIn: parent
                                spacing: 4

                                KxIcon {
                                    visible: slot.modelData.icon !== ""
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    svg: slot.modelData.icon
                                    size: 22
                                    color: item.focused ? KxTheme.textPrimary : item.selected ? KxTheme.gold : "#ffa4aea7"
                                }
                                KxText {
                                    textStyle: KxTextStyle { size: 14; weight: 600; color: item.focused && !item.selected ? KxTheme.textPrimary : item.selected ? KxTheme.gold : "#ffa4aea7" }
                                    objectName: "kx-tv-item-label"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: slot.modelData.label
                                    wrapMode: Text.NoWrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: "Menu TV"
}
