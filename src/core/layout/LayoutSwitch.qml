import QtQuick
import Tavirelo

// One of three alternatives for the current layout. The desktop and TV layouts fall back to the phone
// alternative when theirs is not given, never to each other. The focus it is given passes to the
// alternative shown.
FocusScope {
    id: root

    required property Component phone
    property Component tv: null
    property Component desktop: null

    readonly property string layout: KxLayout.layout
    readonly property Item item: loader.item

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: root.layout === "desktop" && root.desktop ? root.desktop
                       : root.layout === "tv" && root.tv ? root.tv
                       : root.phone
    }
}
