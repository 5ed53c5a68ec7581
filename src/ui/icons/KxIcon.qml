import QtQuick

// One icon (an SVG text of KxIcons, or a screen's own of the same form) drawn in a single colour:
// `color` when given, otherwise the surrounding text colour (palette.windowText), which the theme
// sets to the main text colour.
Image {
    id: root

    property string svg
    property real size: 24
    property var color
    property string semanticLabel

    readonly property color resolvedColor: color !== undefined && color !== null ? color : palette.windowText

    function hexByte(channel) {
        return ("0" + Math.round(channel * 255).toString(16)).slice(-2)
    }

    width: size
    height: size
    sourceSize: Qt.size(size, size)
    fillMode: Image.PreserveAspectFit
    source: svg === "" ? "" : "image://kxicon/" + hexByte(resolvedColor.a) + hexByte(resolvedColor.r)
                               + hexByte(resolvedColor.g) + hexByte(resolvedColor.b) + "/" + Qt.btoa(svg)

    Accessible.role: Accessible.Graphic
    Accessible.name: semanticLabel
    Accessible.ignored: semanticLabel === ""
}
