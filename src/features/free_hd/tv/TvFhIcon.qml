import QtQuick
import QtQuick.Shapes

// One path of a 24 × 24 drawing at size × size: filled with the colour, or stroked with it at width 2 with
// round caps and joins. Arc flags are written apart ("0 1 0"): the path reader takes no packed flags.
Item {
    id: root

    property string path
    property real size: 20
    property color colour: "#ffffff"
    property bool filled: false

    implicitWidth: size
    implicitHeight: size

    Shape {
        width: 24
        height: 24
        scale: root.size / 24
        transformOrigin: Item.TopLeft

        ShapePath {
            fillColor: root.filled ? root.colour : "transparent"
            strokeColor: root.filled ? "transparent" : root.colour
            strokeWidth: root.filled ? 0 : 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg { path: root.path }
        }
    }
}
