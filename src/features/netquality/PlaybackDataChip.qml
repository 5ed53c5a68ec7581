import QtQuick
import Tavirelo

// The player's data chip: what this viewing has used on a metered network ("Dữ liệu di động · đã dùng
// 7 MB"), followed by 8 px of space. Without a label (or without the application's scope) it takes no room.
// Listening keeps the engine's meter alive while the chip is shown.
Item {
    id: root

    // The PlayerEngine whose bytes the chip shows.
    property QtObject engine: null

    readonly property QtObject meter: meterWatch.hasValue ? meterWatch.value : null
    readonly property string label: meter ? meter.label : ""

    implicitWidth: label === "" ? 0 : chip.implicitWidth + 8
    implicitHeight: label === "" ? 0 : chip.implicitHeight
    visible: label !== ""
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Watch {
        id: meterWatch
        provider: root.engine ? "playbackDataMeterProvider" : ""
        arg: root.engine
    }

    Rectangle {
        id: chip

        objectName: "playback-data-chip"
        implicitWidth: chipText.implicitWidth + 20
        implicitHeight: chipText.implicitHeight + 8
        width: Math.min(implicitWidth, Math.max(0, root.width - 8))
        height: implicitHeight
        radius: height / 2
        color: Qt.rgba(KxTheme.goldToneFill.r, KxTheme.goldToneFill.g, KxTheme.goldToneFill.b, 0.9)
        border.color: KxTheme.goldBorder

        Text {
            id: chipText
            anchors.centerIn: parent
            width: parent.width - 20
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: "BeVietnamPro"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: KxTheme.goldHover
        }
    }
}
