import QtQuick
import QtQuick.Window
import Tavirelo

// The logo picture, size by size and clipped to a corner radius; when the picture cannot be loaded the
// letters "LO" on a gold-to-green square take its place.
Item {
    id: root

    property real size: 48
    property real radius: 0
    property string semanticLabel
    // The shipped picture, the small rendition where it is drawn at 128 pixels or less (the splash, the
    // sidebars: it decodes in a sixteenth of the time); a screen never changes it.
    readonly property real pixelSize: Math.round(size * Screen.devicePixelRatio)
    property url source: pixelSize <= 128 ? "qrc:/assets/images/tavirelo-logo-128.webp"
                                          : "qrc:/assets/images/tavirelo-logo.webp"

    implicitWidth: size
    implicitHeight: size

    KxRoundedClip {
        anchors.fill: parent
        radius: root.radius

        Image {
            id: picture

            anchors.fill: parent
            source: root.source
            sourceSize: Qt.size(root.pixelSize, root.pixelSize)
            fillMode: Image.Stretch
            smooth: true
            visible: status === Image.Ready
        }
        // Named by its file, not used as a type, so that the shapes module loads only when a picture fails
        // and not with every logo (the splash's among them).
        Loader {
            anchors.fill: parent
            active: picture.status === Image.Error
            source: "KxLogoFallbackMark.qml"
        }
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: semanticLabel
    Accessible.ignored: semanticLabel === ""
}
