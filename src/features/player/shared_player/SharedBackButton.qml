import QtQuick
import Tavirelo

// The title page's back button over the in-page player (phone layout).
SharedRoundButton {
    objectName: "shared-inline-back"
    label: "Quay lại"
    icon: KxIcons.back
    size: 36
}
