import QtQuick
import QtQuick.Layouts
import Tavirelo

// The phone's bottom bar: one item per destination, each an equal share of the width.
Rectangle {
    id: root

    property int selectedIndex: -1
    property var destinations: []
    // The window's bottom safe-area inset.
    property real bottomInset: 0

    signal itemSelected(int index)

    implicitHeight: 76 + bottomInset
    color: "#ff111914"

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: "#ff223027"
    }

    RowLayout {
        anchors { fill: parent; bottomMargin: root.bottomInset + 8 }
        spacing: 0

        Repeater {
            model: root.destinations

            KxTvFocusable {
                id: item

                required property var modelData
                required property int index
                readonly property bool selected: index === root.selectedIndex
                readonly property color tint: selected ? KxTheme.gold : "#ffa4aea7"

                objectName: "kx-bottom-nav-" + modelData.id
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                radius: 12
                focusScale: 1
                ringWidth: 2
                ringGap: -2
                semanticLabel: modelData.tooltip || modelData.label
                action: () => root.itemSelected(index)
                Accessible.selected: selected

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        width: parent.width
                        spacing: 4

                        KxIcon {
                            visible: item.modelData.icon !== ""
                            anchors.horizontalCenter: parent.horizontalCenter
                            svg: item.modelData.icon
                            size: 22
                            color: item.tint
                        }
                        KxText {
                            textStyle: KxTextStyle { size: 11; weight: item.selected ? 600 : 500; color: item.tint }
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: item.modelData.label
                        }
                    }
                }
            }
        }
    }

    Accessible.role: Accessible.PageTabList
    Accessible.name: "Điều hướng chính"
}
