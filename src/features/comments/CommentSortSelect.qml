import QtQuick
import QtQuick.Controls
import Tavirelo

// The order of the comments: a small outlined button (34 high) with the current order and a down chevron,
// opening a menu under it of the orders offered, the current one in gold and bold.
//
//   options   [{ value, label }]
Item {
    id: root

    property var options: []
    property string current
    property string currentLabel
    property string layout: "desktop"
    property var chooseAction: null

    readonly property real fontSize: layout === "desktop" ? 13 : 12

    implicitWidth: face.implicitWidth
    implicitHeight: 34

    KxTvFocusable {
        id: face

        objectName: "comments-sort"
        anchors.fill: parent
        implicitWidth: faceRow.implicitWidth + 24
        radius: 8
        ringWidth: 2
        ringGap: 1
        semanticLabel: "Sắp xếp bình luận"
        action: () => menu.open()
        Accessible.role: Accessible.ComboBox
        Accessible.description: root.currentLabel

        contentItem: Rectangle {
            radius: 8
            color: hover.hovered ? KxTheme.surfaceHigh : KxTheme.transparent
            border.width: 1
            border.color: KxTheme.border

            Row {
                id: faceRow

                anchors.centerIn: parent
                spacing: 6

                KxText {
                    objectName: "comments-sort-value"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.currentLabel
                    textStyle: KxTextStyle { size: root.fontSize; weight: 600; color: KxTheme.textSoft }
                    Accessible.ignored: true
                }
                KxIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    svg: KxIcons.chevronRight
                    size: 14
                    rotation: 90
                    color: KxTheme.textMuted
                }
            }
        }

        HoverHandler {
            id: hover

            cursorShape: Qt.PointingHandCursor
        }
    }

    Menu {
        id: menu

        y: root.height + 4

        Repeater {
            model: root.options

            MenuItem {
                id: option

                required property var modelData
                readonly property bool chosen: modelData.value === root.current

                objectName: "comments-sort-" + modelData.value
                text: modelData.label
                onTriggered: if (root.chooseAction) root.chooseAction(modelData.value)

                contentItem: KxText {
                    text: option.text
                    verticalAlignment: Text.AlignVCenter
                    textStyle: KxTextStyle {
                        size: root.fontSize + 1
                        weight: option.chosen ? 700 : 400
                        color: option.chosen ? KxTheme.gold : KxTheme.textPrimary
                    }
                }
            }
        }
    }
}
