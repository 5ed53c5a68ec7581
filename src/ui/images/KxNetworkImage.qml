import QtQuick
import QtQuick.Window
import Tavirelo

// A picture of the service, loaded through the engine's image cache and filling its box. While it loads the
// box shimmers; an empty address, one that KxImageAddress refuses (no request is made), a failed request or an
// undecodable picture shows the fallback. With a display width the picture is decoded at that width in device
// pixels, else at full size.
Item {
    id: root

    property string source
    property int fillMode: Image.PreserveAspectCrop
    property int horizontalAlignment: Image.AlignHCenter
    property int verticalAlignment: Image.AlignVCenter
    // Logical pixels; 0 decodes the picture at its full size.
    property real displayWidth: 0
    property string semanticLabel

    // The source when a picture may be loaded from it, else empty.
    readonly property string address: KxImageAddress.loadable(source) ? source : ""
    readonly property int status: address === "" ? Image.Null : picture.status
    readonly property bool failed: address === "" || picture.status === Image.Error

    clip: true

    Image {
        id: picture

        objectName: "kx-network-picture"
        anchors.fill: parent
        source: root.address
        asynchronous: true
        fillMode: root.fillMode
        horizontalAlignment: root.horizontalAlignment
        verticalAlignment: root.verticalAlignment
        sourceSize: Qt.size(root.displayWidth > 0 ? Math.round(root.displayWidth * Screen.devicePixelRatio) : 0, 0)
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] }
        }
    }

    KxSkeleton {
        objectName: "kx-network-placeholder"
        anchors.fill: parent
        radius: 0
        visible: opacity > 0
        opacity: root.address !== "" && picture.status === Image.Loading ? 1 : 0
        // Fades out as the picture fades in; shows at once and goes at once for a failure.
        Behavior on opacity {
            enabled: picture.status === Image.Ready
            NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }

    KxImageFallback {
        anchors.fill: parent
        visible: root.failed
    }

    Accessible.role: Accessible.Graphic
    Accessible.name: semanticLabel
    Accessible.ignored: semanticLabel === ""
}
