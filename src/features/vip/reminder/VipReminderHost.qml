import QtQuick
import Tavirelo

// Around every page: the page filling the area and, while a VIP expiry reminder is due, the reminder over it
// (the overlay on phone and desktop; on the TV the dialog in which the renewal is paid, shown only while
// the app setting allows it, and the page out of focus meanwhile). It stands outside the pages, so it
// navigates through the app's router.
Item {
    id: root

    // The wrapped page.
    property Component page: null
    readonly property alias reminder: model
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool tv: KxLayout.layout === "tv"

    objectName: "vip-reminder-host"

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: block; provider: "purchaseBlockProvider" }

    VipReminderHostModel {
        id: model
        paymentsEnabled: block.hasValue && !block.value
        askSetting: root.tv
    }

    Loader {
        objectName: "vip-reminder-page"
        anchors.fill: parent
        focus: !(root.tv && model.shown)
        enabled: !(root.tv && model.shown)
        sourceComponent: root.page
    }

    Loader {
        anchors.fill: parent
        active: model.shown
        focus: root.tv
        sourceComponent: root.tv ? tvDialog : overlay
    }
    Component {
        id: tvDialog

        TvVipReminderDialog {
            reminder: model
            payments: model.paymentsEnabled
            closeAction: () => model.close()
        }
    }
    Component {
        id: overlay

        VipReminderOverlay {
            reminder: model
            wide: KxLayout.layout !== "phone"
            closeAction: () => model.close()
            renewAction: () => {
                model.close()
                if (root.router)
                    root.router.push("/mua-vip", () => {})
            }
        }
    }
}
