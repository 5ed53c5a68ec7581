import QtQuick
import Tavirelo

// The page "/dang-xem-may-khac", pushed by the watch screen when another device of the account holds the
// stream: shows the pending take-over request and closes with the take-over's result (see
// OtherDeviceScreenModel). Without a request, an empty state that leads back.
Item {
    id: root

    property var routeState: ({})

    objectName: "other-device-screen"

    Watch { id: routerWatch; provider: "routerProvider" }
    OtherDeviceScreenModel {
        id: model

        router: routerWatch.hasValue ? routerWatch.value : null
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }
    Loader {
        anchors.fill: parent
        sourceComponent: model.pending ? pendingView : emptyView
    }

    Component {
        id: pendingView

        OtherDeviceView {
            mode: "pending"
            layout: KxLayout.layout
            device: model.device
            message: model.message
            busy: model.busy
            error: model.error
            onPrimary: model.takeOver()
            onSecondary: model.leave()
        }
    }
    Component {
        id: emptyView

        KxStateMessage {
            layout: KxLayout.layout
            icon: OtherDeviceIcons.devices
            iconColor: KxTheme.gold
            tileColor: KxTheme.goldFill
            title: "Không có phim nào đang chờ phát"
            detail: "Mở lại tập phim để xem."
            actionView: KxPrimaryButton {
                objectName: "other-device-empty-back"
                size: KxButtonSize.medium
                label: "Quay lại"
                action: () => model.leave()
            }
        }
    }
}
