import QtQuick
import Tavirelo

// What a picture shows when it has no address or cannot be loaded: the raised surface with a film icon.
Rectangle {
    objectName: "kx-image-fallback"
    color: KxTheme.surfaceHigh

    KxIcon {
        anchors.centerIn: parent
        svg: KxIcons.film
        size: 28
        color: KxTheme.textFaint
    }
}
