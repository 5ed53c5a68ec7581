import QtQuick
import Tavirelo

// The loading spinner: the spinner icon turning once every 900 ms. It keeps turning when reduced motion
// is requested, since it is the only sign that work goes on, and stands still while hidden (a hidden
// spinner would otherwise make its window draw a frame every few milliseconds).
KxIcon {
    id: root

    svg: KxIcons.spinner
    size: 24

    RotationAnimation on rotation {
        from: 0
        to: 360
        duration: 900
        running: root.visible
        loops: Animation.Infinite
    }
}
