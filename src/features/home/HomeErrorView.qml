import QtQuick
import Tavirelo

// The home's failed first load: no network, or the service's message; "Thử lại" loads the feed again.
KxErrorState {
    id: root

    property var feed: null

    readonly property var failure: feed && feed.error !== "" && !feed.loading ? HomeActions.failure(root) : ({})

    objectName: "home-error"
    title: failure.network ? "Không có mạng" : "Không tải được trang chủ"
    detail: failure.network ? "Kiểm tra kết nối rồi thử lại. Phim đã tải vẫn xem được." : failure.message || ""
    icon: failure.network ? KxIcons.wifiOff : KxIcons.alert
    retryAction: () => root.feed.invalidate()
}
