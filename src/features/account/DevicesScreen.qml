import QtQuick
import Tavirelo

// The devices page ("/thiet-bi"): on desktop in the account sub-page frame, on phone under a top bar with
// pull to refresh, on the TV layout the remote's view.
Rectangle {
    id: root

    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null

    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }
    AccountNav { id: nav }

    LayoutSwitch {
        anchors.fill: parent
        phone: Item {
            KxTopBar {
                id: topBar
                width: parent.width
                title: "Thiết bị"
                backAction: () => nav.back(root.router)
            }
            Flickable {
                id: list
                anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                contentHeight: phoneView.implicitHeight + 32
                clip: true
                boundsBehavior: Flickable.DragOverBounds

                KxPullRefresh {
                    flickable: list
                    refresh: () => phoneView.reload()
                }
                DevicesView {
                    id: phoneView
                    x: 16
                    y: 8
                    width: list.width - 32
                }
            }
        }
        tv: TvDevicesView {}
        desktop: AccountDesktopPage {
            title: "Thiết bị"

            DevicesView {
                width: Math.min(760, parent.width)
                desktop: true
            }
        }
    }
}
