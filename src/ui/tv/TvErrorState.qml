import QtQuick
import Tavirelo

// The error block of a TV list: "Không tải được dữ liệu", the service's message as detail (empty for other
// failures), the no-network icon after a network failure, and the focused "Thử lại" running `retryAction`.
// Place it centred in the area it replaces.
KxErrorState {
    // True when no answer of the service came.
    property bool network: false

    objectName: "tv-error-state"
    layout: "tv"
    title: "Không tải được dữ liệu"
    icon: network ? KxIcons.wifiOff : KxIcons.alert
}
