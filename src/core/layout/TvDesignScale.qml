import QtQuick
import QtQuick.Window

// Lays its children out on a 1280-wide design canvas and scales that canvas to its own width, so that
// one design pixel takes (width / 1280) logical pixels. Inactive, or within 0.005 of a scale of 1, the
// children lie on an unscaled canvas of its own size.
Item {
    id: root

    property bool active: false
    default property alias content: canvas.data

    readonly property real designWidth: 1280
    readonly property real factor: width > 0 ? width / designWidth : 1
    readonly property bool scaling: active && Math.abs(factor - 1) >= 0.005
    // The pixel ratio the children see: one design pixel covers this many device pixels.
    readonly property real pixelRatio: Screen.devicePixelRatio * (scaling ? factor : 1)

    Item {
        id: canvas
        width: root.scaling ? root.designWidth : root.width
        height: root.scaling ? root.height / root.factor : root.height
        scale: root.scaling ? root.factor : 1
        transformOrigin: Item.TopLeft
    }
}
