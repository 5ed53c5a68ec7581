import QtQuick
import Tavirelo

// Three rising bars on a 24 × 24 grid, scaled to `size`: as many lit in the level's accent colour as the
// level has bars, the rest faint.
Item {
    id: root

    property string level: "green"
    property real size: 16
    readonly property int count: NetQualityText.levelBars(level)
    readonly property color color: NetLevelColors.of(level).accent
    readonly property real unit: size / 24

    width: size
    height: size
    Accessible.ignored: true

    Repeater {
        model: [[3, 15], [10, 10], [17, 4]]  // left and top of each bar; all end at row 21
        Rectangle {
            required property var modelData
            required property int index
            x: modelData[0] * root.unit
            y: modelData[1] * root.unit
            width: 4 * root.unit
            height: (21 - modelData[1]) * root.unit
            radius: root.unit
            color: index < root.count ? root.color : "#40f4f2ed"
        }
    }
}
