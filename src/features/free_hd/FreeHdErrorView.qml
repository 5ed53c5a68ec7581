import QtQuick
import Tavirelo

// A failed request of the free catalogue as the user sees it. `error` is { code, message, isNetwork } for a
// failure of the service (code empty or missing for any other failure): the switch-off shows the hidden
// section, a title or episode not found an empty state without a button, anything else the error state with
// "Thử lại" running `retryAction`.
Item {
    id: root

    property var error: null
    property string layout: "desktop"
    property var retryAction: null

    readonly property string code: error && error.code ? error.code : ""
    readonly property string message: error && error.message ? error.message : ""
    readonly property bool notFound: code === "NOT_FOUND" || code === "EPISODE_NOT_FOUND"

    objectName: "free-hd-error"
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader

        anchors.fill: parent
        sourceComponent: root.code === "HOAT_HINH_TAT" ? hidden : root.notFound ? notFoundState : failedState
    }

    Component {
        id: hidden

        FreeHdHiddenState { layout: root.layout }
    }
    Component {
        id: notFoundState

        KxEmptyState {
            readonly property string heading: root.code === "NOT_FOUND" ? "Không tìm thấy phim" : "Không tìm thấy tập phim"

            layout: root.layout
            icon: KxIcons.film
            title: heading
            detail: root.message === heading ? "Phim có thể đã bị gỡ khỏi nguồn." : root.message
        }
    }
    Component {
        id: failedState

        KxErrorState {
            layout: root.layout
            icon: root.error && root.error.isNetwork ? KxIcons.wifiOff : KxIcons.alert
            title: "Không tải được dữ liệu"
            detail: root.code !== "" ? root.message : "Có lỗi xảy ra, thử lại sau."
            retryAction: root.retryAction
        }
    }
}
