import QtQuick
import QtQuick.Controls
import Tavirelo

// A labelled drop-down over genre options ({label, value}): the box shows the option of `value` (the first
// option when none matches), a press opens the list just under it with the current option in gold, and a
// choice reports its value through `chosen` (also when it is the current one). Stacked: the caption above a
// box as wide as the select (phone); otherwise the caption at the left of a compact box (desktop).
Item {
    id: root

    property string caption
    property var options: []
    property var value: null
    property bool stacked: false

    signal chosen(var value)

    readonly property var current: options.find(option => option.value === value) ?? options[0]

    implicitWidth: stacked ? 120 : captionText.implicitWidth + 8 + box.implicitWidth
    implicitHeight: stacked ? captionText.implicitHeight + 6 + box.implicitHeight : box.implicitHeight

    KxText {
        id: captionText

        y: root.stacked ? 0 : (box.height - height) / 2
        text: root.caption
        textStyle: KxTextStyles.itemMeta
    }

    KxTvFocusable {
        id: box

        objectName: "select-box"
        x: root.stacked ? 0 : captionText.implicitWidth + 8
        y: root.stacked ? captionText.implicitHeight + 6 : 0
        width: root.stacked ? root.width : implicitWidth
        padding: 0
        radius: 10
        ringWidth: 2
        ringGap: 1
        semanticLabel: root.caption + ": " + (root.current ? root.current.label : "")
        action: () => menu.open()

        contentItem: Rectangle {
            implicitWidth: shown.implicitWidth + 44
            implicitHeight: 38
            radius: 10
            color: KxTheme.surface
            border.width: 1
            border.color: menu.visible ? KxTheme.goldBorder : KxTheme.border

            KxText {
                id: shown

                objectName: "select-value"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: chevron.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: root.current ? root.current.label : ""
                textStyle: KxTextStyles.buttonSmall
                color: KxTheme.textPrimary
                elide: Text.ElideRight
            }
            KxIcon {
                id: chevron

                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                svg: KxIcons.chevronRight
                size: 14
                rotation: 90
                color: KxTheme.textMuted
            }
        }
    }

    Popup {
        id: menu

        objectName: "select-menu"
        x: box.x
        y: box.y + box.height + 4
        width: Math.max(box.width, 160)
        padding: 6
        focus: true

        background: Rectangle {
            radius: 12
            color: KxTheme.surfaceHigh
            border.width: 1
            border.color: KxTheme.border
        }

        contentItem: Column {
            Repeater {
                model: root.options

                KxTvFocusable {
                    id: row

                    required property var modelData
                    readonly property bool isCurrent: modelData.value === root.value

                    objectName: "select-option"
                    width: menu.availableWidth
                    padding: 0
                    radius: 8
                    ringWidth: 2
                    ringGap: 0
                    semanticLabel: modelData.label
                    Accessible.selected: isCurrent
                    action: () => {
                        menu.close()
                        root.chosen(modelData.value)
                    }

                    contentItem: Rectangle {
                        implicitHeight: 36
                        radius: 8
                        color: row.hovered ? KxTheme.surface : "transparent"

                        KxText {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.label
                            textStyle: KxTextStyles.buttonSmall
                            color: row.isCurrent ? KxTheme.gold : KxTheme.textSoft
                            font.weight: row.isCurrent ? Font.Bold : Font.Medium
                        }
                    }
                }
            }
        }
    }
}
