import QtQuick
import Tavirelo

// The centred message block of the error and empty states: an icon on a rounded tile, a title, an optional
// detail and an optional action, at most 420 wide (640 on TV) with its padding. Fills its parent and
// centres itself in it.
Item {
    id: root

    property string icon
    property string title
    property string detail
    property Component actionView: null
    // "phone", "desktop" or "tv".
    property string layout: "desktop"
    property color iconColor: KxTheme.textMuted
    property color tileColor: KxTheme.surface

    readonly property bool tv: layout === "tv"
    readonly property real tile: tv ? 88 : 64
    readonly property real maxContentWidth: (tv ? 640 : 420) - 40
    readonly property real contentWidth: Math.min(maxContentWidth, Math.max(0, width - 40))

    implicitWidth: maxContentWidth + 40
    implicitHeight: column.height + 56

    Column {
        id: column

        anchors.centerIn: parent
        // As wide as the longest part on one line, within the bounds; the texts wrap inside it.
        width: Math.min(root.width > 40 ? root.contentWidth : root.maxContentWidth,
                        Math.ceil(Math.max(root.tile, titleLine.advanceWidth, root.detail !== "" ? detailLine.advanceWidth : 0,
                                           actionLoader.item ? actionLoader.item.implicitWidth : 0)))

        TextMetrics {
            id: titleLine
            font: titleText.font
            text: root.title
        }
        TextMetrics {
            id: detailLine
            font: detailText.font
            text: root.detail
        }

        Rectangle {
            objectName: "kx-state-tile"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.tile
            height: root.tile
            radius: root.tile / 4
            color: root.tileColor

            KxIcon {
                anchors.centerIn: parent
                svg: root.icon
                size: 0.44 * root.tile
                color: root.iconColor
            }
        }
        Item {
            width: 1
            height: root.tv ? 16 : 10
        }
        Text {
            id: titleText

            objectName: "kx-state-title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: "BeVietnamPro"
            font.pixelSize: root.tv ? 28 : 20
            font.weight: Font.ExtraBold
            color: KxTheme.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item {
            visible: root.detail !== ""
            width: 1
            height: root.tv ? 12 : 10
        }
        Text {
            id: detailText

            objectName: "kx-state-detail"
            visible: root.detail !== ""
            width: parent.width
            text: root.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: "BeVietnamPro"
            font.pixelSize: root.tv ? 17 : 14
            lineHeightMode: Text.FixedHeight
            lineHeight: 1.55 * font.pixelSize
            color: KxTheme.textMuted
        }
        Item {
            visible: actionLoader.item !== null
            width: 1
            height: root.tv ? 24 : 10
        }
        Loader {
            id: actionLoader

            objectName: "kx-state-action"
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: root.actionView
        }
    }
}
