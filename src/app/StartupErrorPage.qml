import QtQuick
import Tavirelo

// Shown when the device identity could not be loaded at start: the reason and "Thử lại", which loads it
// again.
Rectangle {
    id: root

    property string detail
    signal retry()

    anchors.fill: parent
    color: "#0a0f0c"

    KxErrorState {
        anchors.fill: parent
        title: "Không khởi động được ứng dụng"
        detail: root.detail
        retryAction: function() { root.retry() }
    }
}
