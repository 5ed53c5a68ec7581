import QtQuick
import Tavirelo

// A pill shown briefly over the video when a level changes: the kind's icon, a gold bar and the percentage.
// `kind` is "volume" or "brightness"; `value` runs from 0 (none) to 1 (full) and is clamped to that range.
Rectangle {
    id: root

    property string kind: "volume"
    property real value: 0

    readonly property real fraction: isNaN(value) ? 0 : Math.max(0, Math.min(1, value))
    // Halves round up, which is away from zero for a fraction that is never negative.
    readonly property int percent: Math.round(fraction * 100)
    // The pill is read as one element.
    readonly property string spokenName: (kind === "brightness" ? "Độ sáng" : "Âm lượng") + " " + percent + "%"

    objectName: "gesture-level-" + kind
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    radius: 12
    color: "#d90a0f0c"
    border.width: 1
    border.color: KxTheme.border

    Accessible.role: Accessible.Indicator
    Accessible.name: spokenName

    Row {
        id: row
        x: 16
        y: 10
        spacing: 12

        KxIcon {
            objectName: "level-icon"
            anchors.verticalCenter: parent.verticalCenter
            svg: root.kind === "brightness" ? KxIcons.brightness : root.percent === 0 ? KxIcons.volumeOff : KxIcons.volume
            size: 22
            color: KxTheme.textPrimary
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 140
            height: 6
            radius: 3
            color: Qt.rgba(KxTheme.textPrimary.r, KxTheme.textPrimary.g, KxTheme.textPrimary.b, 0.25)

            Rectangle {
                objectName: "level-fill"
                width: parent.width * root.fraction
                height: parent.height
                radius: 3
                color: KxTheme.gold
            }
        }
        PlayerText {
            objectName: "level-percent"
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            text: root.percent + "%"
            size: 14
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignRight
            Accessible.ignored: true
        }
    }
}
