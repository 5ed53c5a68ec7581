import QtQuick
import QtQuick.Layouts
import Tavirelo

// The panel "Chi tiết mạng" under the network badge: the advice's title, the speed against what the film
// needs, the buffer and the stalls, the server, the tip and the advice's actions.
Rectangle {
    id: root

    property var reading: ({})  // readingForView
    property var advice: ({})   // adviceForView
    property string kind        // the network kind's label
    property string serverLabel
    signal hint(string kind)

    readonly property var colors: NetLevelColors.of(reading.level)
    readonly property var hints: advice.hints || []

    width: 360
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.border

    Accessible.role: Accessible.Pane
    Accessible.name: "Chi tiết mạng"

    component Tile: Rectangle {
        property string caption
        property string value
        property color valueColor: KxTheme.textPrimary

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: tileColumn.implicitHeight + 20
        radius: 10
        color: KxTheme.surfaceHigh

        Column {
            id: tileColumn
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 2
            KxText { text: caption; font.pixelSize: 12; color: KxTheme.textFaint }
            KxText { text: value; font.pixelSize: 20; font.weight: Font.ExtraBold; color: valueColor }
        }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            KxText {
                Layout.fillWidth: true
                text: root.advice.title || ""
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.weight: Font.Bold
                color: root.colors.text
            }
            KxText {
                Layout.alignment: Qt.AlignTop
                text: root.kind
                font.pixelSize: 12
                color: KxTheme.textFaint
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Tile {
                caption: "Tốc độ hiện tại"
                value: NetQualityText.formatMbps((root.reading.avgKbps || 0) / 1000) + " Mbps"
                valueColor: root.colors.accent
            }
            Tile {
                caption: "Phim cần"
                value: NetQualityText.formatMbps((root.reading.needKbps || 0) / 1000) + " Mbps"
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Tile {
                caption: "Bộ đệm còn"
                value: KxFormat.roundHalfAwayFromZero(root.reading.bufferedSec || 0) + " giây"
                valueColor: root.colors.accent
            }
            Tile {
                caption: "Đã giật"
                value: (root.reading.stallCount || 0) + " lần"
            }
        }
        KxText {
            Layout.fillWidth: true
            text: root.serverLabel
            elide: Text.ElideRight
            font.pixelSize: 12
            color: KxTheme.textFaint
        }
        KxText {
            Layout.fillWidth: true
            text: root.advice.tip || ""
            wrapMode: Text.Wrap
            textStyle: KxTextStyles.body
        }
        Flow {
            objectName: "net-hints"
            Layout.fillWidth: true
            visible: root.hints.length > 0
            spacing: 8
            Repeater {
                model: root.hints
                KxSecondaryButton {
                    required property var modelData
                    label: modelData.label
                    tone: "alt"
                    size: KxButtonSize.small
                    action: () => root.hint(modelData.kind)
                }
            }
        }
    }
}
