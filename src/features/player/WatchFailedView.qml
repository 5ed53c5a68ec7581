import QtQuick
import Tavirelo

// The watch page after a start failed: the failure's title by its code, the message, and "Thử lại" when
// starting again may help.
Rectangle {
    id: root

    property string code
    property string message
    property bool retryable: false

    signal retry()
    signal back()

    color: KxTheme.background

    KxErrorState {
        objectName: "watch-failed-state"
        anchors.fill: parent
        layout: KxLayout.layout
        icon: WatchViewText.isNetworkCode(root.code) ? KxIcons.wifiOff : KxIcons.alert
        title: WatchViewText.playFailedTitle(root.code)
        detail: root.message
        retryAction: root.retryable ? () => root.retry() : null
    }
    WatchBackButton {
        onTapped: root.back()
    }
}
