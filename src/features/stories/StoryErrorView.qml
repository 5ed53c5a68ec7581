import QtQuick
import Tavirelo

// A story page's failure: "not found" as an empty state (a story or chapter not published, or a service
// without stories), anything else as an error state, each with "Thử lại". `error` is the failure as the
// page's Watch gives it ({ code, message, statusCode, isNetwork } for a service failure).
Item {
    id: root

    property var error: null
    property var retryAction: null
    property string notFoundTitle: "Không tìm thấy truyện"
    property string layout: "desktop"

    readonly property bool isServiceError: error !== null && error !== undefined && error.code !== undefined
    readonly property bool notFound: isServiceError && (error.code === "NOT_FOUND" || error.statusCode === 404)

    objectName: "story-error-view"
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.notFound ? emptyState : errorState
    }
    Component {
        id: emptyState
        KxEmptyState {
            layout: root.layout
            icon: KxIcons.film
            title: root.notFoundTitle
            detail: "Nội dung có thể chưa được công khai hoặc máy chủ chưa hỗ trợ mục Truyện."
            actionLabel: "Thử lại"
            action: root.retryAction
        }
    }
    Component {
        id: errorState
        KxErrorState {
            layout: root.layout
            icon: root.isServiceError && root.error.isNetwork ? KxIcons.wifiOff : KxIcons.alert
            title: root.isServiceError && root.error.isNetwork ? "Không có kết nối mạng" : "Không tải được dữ liệu"
            detail: root.isServiceError ? root.error.message : "Có lỗi xảy ra, thử lại sau."
            retryAction: root.retryAction
        }
    }
}
