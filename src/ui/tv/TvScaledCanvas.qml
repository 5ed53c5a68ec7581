import QtQuick

// Lays a TV page out on a canvas 720 design pixels high and scales it to the height it gets, anchored at
// the top left: at 1080 one design pixel takes 1.5 pixels. Within 0.001 of a scale of 1, or without a
// height to fit, the content gets exactly the space the canvas has.
Item {
    id: root

    default property alias content: canvas.data

    readonly property real designHeight: 720
    readonly property real factor: height > 0 && width > 0 ? height / designHeight : 1
    readonly property bool scaling: Math.abs(factor - 1) >= 0.001

    Item {
        id: canvas
        objectName: "tv-canvas"
        width: root.scaling ? root.width / root.factor : root.width
        height: root.scaling ? root.designHeight : root.height
        scale: root.scaling ? root.factor : 1
        transformOrigin: Item.TopLeft
    }
}
