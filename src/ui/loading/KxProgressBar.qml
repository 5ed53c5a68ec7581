import QtQuick
import Tavirelo

// A thin progress bar. Values outside 0..1 are clamped and a value that is not a number shows as empty;
// assistive technology hears the shown value as a whole percentage.
Item {
    id: root

    property real value: 0
    property real barHeight: 4
    property color fillColor: KxTheme.gold
    property color trackColor: KxTheme.border
    property real radius: 2

    readonly property real shownValue: isNaN(value) ? 0 : Math.max(0, Math.min(1, value))
    readonly property string spokenValue: KxFormat.roundHalfAwayFromZero(shownValue * 100) + "%"

    implicitWidth: 120
    implicitHeight: barHeight

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.trackColor
    }
    Rectangle {
        objectName: "kx-progress-fill"
        width: root.shownValue * root.width
        height: root.height
        radius: root.radius
        color: root.fillColor
    }

    Accessible.role: Accessible.ProgressBar
    Accessible.name: spokenValue
}
