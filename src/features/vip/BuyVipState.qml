import QtQuick
import Tavirelo

// The buy-VIP page's body before there are plans to show: the skeleton, the failure with "Thử lại", or the
// empty list; the loaded view otherwise.
Item {
    id: root

    property var page: null
    property Component skeleton
    property Component loaded
    property string layout: "phone"

    implicitHeight: holder.item ? holder.item.implicitHeight : 0

    Loader {
        id: holder
        width: parent.width
        height: item && item.implicitHeight > 0 ? item.implicitHeight : root.height
        sourceComponent: root.page.loading ? root.skeleton : root.page.failed ? failure : root.page.empty ? empty : root.loaded
    }
    Component {
        id: failure

        KxFailureState {
            objectName: "buy-vip-error"
            implicitHeight: 360
            layout: root.layout
            failure: root.page.failure
            failedTitle: "Không tải được gói VIP"
            networkTitle: "Không có kết nối mạng"
            retryAction: () => root.page.reload()
        }
    }
    Component {
        id: empty

        KxEmptyState {
            objectName: "buy-vip-empty"
            implicitHeight: 360
            layout: root.layout
            title: "Chưa có gói VIP"
            detail: "Máy chủ chưa trả danh sách gói. Thử lại sau ít phút."
            actionLabel: "Thử lại"
            action: () => root.page.reload()
        }
    }
}
