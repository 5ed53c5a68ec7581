import QtQuick
import Tavirelo

// One bar per measured second, against a scale topped by the fastest second or the need, with a thin line
// at the need.
Item {
    id: root

    property var values: []
    property real need: 0
    property color barColor: KxTheme.textFaint

    readonly property real scaleTop: values.length === 0 ? 0 : Math.max(need, ...values)
    readonly property real slot: width / Math.max(10, values.length)

    height: 56
    Accessible.ignored: true

    Repeater {
        model: root.scaleTop > 0 ? root.values : []
        Rectangle {
            required property real modelData
            required property int index
            readonly property real barHeight: Math.max(2, Math.min(1, Math.max(0, modelData / root.scaleTop)) * root.height)
            x: index * root.slot + root.slot * 0.15
            y: root.height - barHeight
            width: root.slot * 0.7
            height: barHeight
            radius: 2
            color: root.barColor
        }
    }
    Rectangle {
        visible: root.scaleTop > 0 && root.need > 0
        width: parent.width
        height: 1
        y: Math.min(root.height - 1, root.height - root.need / Math.max(root.scaleTop, 1e-9) * root.height)
        color: Qt.rgba(0.83, 0.83, 0.83, 0.6)
    }
}
