import QtQuick
import QtQuick.Controls
import Tavirelo

// The favourites' sort control: a small bordered box showing the current order, opening a menu of the
// orders offered, the current one in gold.
Item {
    id: root

    // [{ name, label }]
    property var options: []
    property string current
    property string currentLabel
    property var chooseAction: null

    implicitWidth: face.implicitWidth
    implicitHeight: 36

    KxTvFocusable {
        id: face
        objectName: "favorites-sort"
        anchors.fill: parent
        implicitWidth: faceText.implicitWidth + 28
        radius: 8
        semanticLabel: "Sắp xếp: " + root.currentLabel
        action: () => menu.open()

        contentItem: Rectangle {
            radius: 8
            color: "transparent"
            border.color: KxTheme.border
            border.width: 1

            KxText {
                id: faceText
                objectName: "favorites-sort-value"
                anchors.centerIn: parent
                text: root.currentLabel
                textStyle: KxTextStyles.buttonSmall
            }
        }

        HoverHandler { id: hover }
        KxToolTip { text: "Sắp xếp"; visible: hover.hovered }
    }

    Menu {
        id: menu
        y: root.height + 4

        Repeater {
            model: root.options

            MenuItem {
                required property var modelData
                objectName: "favorites-sort-" + modelData.name
                text: modelData.label
                readonly property color textColor: modelData.name === root.current ? KxTheme.gold : KxTheme.textPrimary
                palette.windowText: textColor
                palette.buttonText: textColor
                onTriggered: root.chooseAction(modelData.name)
            }
        }
    }
}
