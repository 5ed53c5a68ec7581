import QtQuick
import Tavirelo

// A gold bar 6 high: filled to `fraction`, or running without a value while it is below 0.
Item {
    id: bar

    property real fraction: -1
    readonly property bool indeterminate: fraction < 0

    implicitHeight: 6
    clip: true

    KxProgressBar {
        anchors.fill: parent
        barHeight: 6
        radius: 3
        value: bar.indeterminate ? 0 : bar.fraction
    }
    Rectangle {
        id: runner
        visible: bar.indeterminate
        width: bar.width / 3
        height: bar.height
        radius: 3
        color: KxTheme.gold
        NumberAnimation on x {
            from: -runner.width
            to: bar.width
            duration: 1200
            loops: Animation.Infinite
            running: runner.visible
        }
    }
}
