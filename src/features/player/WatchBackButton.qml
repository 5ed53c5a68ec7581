import QtQuick
import Tavirelo

// The way back out of a watch phase, 12 px from its view's top left corner.
KxIconButton {
    signal tapped()

    objectName: "watch-back"
    x: 12
    y: 12
    icon: KxIcons.back
    label: "Quay lại"
    action: () => tapped()
}
