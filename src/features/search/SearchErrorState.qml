import QtQuick
import QtQuick.Controls
import Tavirelo

// A failed result page: "Mất kết nối mạng" with the no-network icon when no answer came, else "Không tải
// được dữ liệu"; the service's message under it. "Thử lại" asks for the same page again on the desktop and
// for the next one (or the first) on the phone.
Flickable {
    id: root

    required property var page
    required property var list

    contentHeight: Math.max(height, message.implicitHeight)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    KxErrorState {
        id: message

        objectName: "search-error"
        width: root.width
        height: root.contentHeight
        layout: root.page.layout
        title: root.list.networkError ? "Mất kết nối mạng" : "Không tải được dữ liệu"
        icon: root.list.networkError ? KxIcons.wifiOff : KxIcons.alert
        detail: root.list.errorMessage
        retryAction: root.page.desktop ? () => root.list.retryPage() : () => root.list.retry()
    }
}
