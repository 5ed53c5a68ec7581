import QtQuick

// Clips its children to a rounded rectangle of its own size, with smooth corners (an item's own clip is
// only ever rectangular). The children are drawn into a layer that a small shader cuts; without a shader
// renderer the corners stay square.
Item {
    id: root

    property real radius: 12
    readonly property bool rounded: radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    clip: !rounded
    layer.enabled: rounded
    layer.smooth: true
    layer.effect: ShaderEffect {
        readonly property size itemSize: Qt.size(root.width, root.height)
        readonly property real radius: root.radius

        fragmentShader: "qrc:/shaders/rounded_clip.frag.qsb"
    }
}
