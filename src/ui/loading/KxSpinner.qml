import QtQuick
import Tavirelo

// The loading spinner: the spinner icon turning once every 900 ms. It keeps turning when reduced motion
// is requested, since it is the only sign that work goes on.
KxIcon {
    svg: KxIcons.spinner
    size: 24

    RotationAnimation on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
