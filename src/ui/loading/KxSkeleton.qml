import QtQuick
import Tavirelo

// A block that pulses between the surface colours while something loads. Each block pulses on its
// own clock; with reduced motion requested, or while hidden, it stands still where it is.
Rectangle {
    id: root

    // 0 shows the surface colour, 1 the raised surface colour.
    property real phase: 0

    implicitWidth: parent ? parent.width : 0
    implicitHeight: parent ? parent.height : 0
    radius: 12
    color: Qt.rgba(KxTheme.surface.r + (KxTheme.surfaceHigh.r - KxTheme.surface.r) * phase,
                   KxTheme.surface.g + (KxTheme.surfaceHigh.g - KxTheme.surface.g) * phase,
                   KxTheme.surface.b + (KxTheme.surfaceHigh.b - KxTheme.surface.b) * phase, 1)

    SequentialAnimation on phase {
        running: root.visible && !KxAccessibility.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { to: 1; duration: 1100; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { to: 0; duration: 1100; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }
}
