import QtQuick
import Tavirelo

// The title page on the TV layout: the loaded title (also while it loads again), its skeleton during the
// first load, or the error view of a failed load, also of a reload after the title was shown (no retry for a
// title that is not there). Its state is the title page's own (MovieDetailPageState); a viewer without VIP
// who plays gets the TV VIP dialog.
FocusScope {
    id: root

    required property MovieDetailPageState pageState

    objectName: "tv-movie-detail"
    focus: true

    Connections {
        target: root.pageState
        function onVipDialogRequested() {
            const data = root.pageState.viewData
            if (data)
                vipDialog.createObject(root, { buyLabel: data.vipLabel, payments: data.paymentsEnabled }).open()
        }
    }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: root.pageState.status === "error" ? failure
                       : root.pageState.viewData ? content : skeleton
    }

    Component {
        id: content

        TvMovieDetailContent {
            viewData: root.pageState.viewData
            actions: root.pageState
        }
    }
    Component {
        id: failure

        KxErrorState {
            readonly property var failure: root.pageState.failure || ({})

            objectName: "tv-movie-error"
            layout: "tv"
            title: failure.kind === "network" ? "Không có kết nối mạng"
                 : failure.kind === "notFound" ? "Không tìm thấy phim" : "Không tải được dữ liệu"
            detail: failure.message || ""
            icon: failure.kind === "network" ? KxIcons.wifiOff : KxIcons.alert
            retrying: root.pageState.retrying
            retryAction: failure.canRetry ? () => root.pageState.retry() : null
        }
    }
    Component {
        id: skeleton

        Item {
            objectName: "tv-movie-skeleton"

            Column {
                x: 48
                y: 48
                width: 420
                spacing: 14

                KxSkeleton { width: 420; height: 236; radius: 16 }
                KxSkeleton { width: 320; height: 34; radius: 8 }
                KxSkeleton { width: 240; height: 22; radius: 6 }
                KxSkeleton { width: 420; height: 66; radius: 8 }
                KxSkeleton { width: 180; height: 56; radius: 14 }
            }
            Column {
                x: 48 + 420 + 48
                y: 48
                width: parent.width - x - 48
                spacing: 18

                KxSkeleton { width: parent.width; height: 44; radius: 12 }
                Grid {
                    columns: 3
                    spacing: 18

                    Repeater {
                        model: 6
                        KxSkeleton { width: (parent.parent.width - 36) / 3; height: width * 9 / 16; radius: 12 }
                    }
                }
            }
        }
    }
    Component {
        id: vipDialog

        TvVipDialog {
            onBuy: root.pageState.buyVip()
        }
    }
}
