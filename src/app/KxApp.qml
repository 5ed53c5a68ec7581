import QtQuick
import Tavirelo

// The root view: the routed application behind the configuration gate. The TV design scale and focus guard
// are active only on the TV device kind; on the desktop they show the page unchanged.
Rectangle {
    id: app
    objectName: "kxApp"

    anchors.fill: parent
    color: "#0a0f0c"

    TvDesignScale {
        anchors.fill: parent
        active: KxLayout.tvDevice

        KxTvFocusGuard {
            anchors.fill: parent
            active: KxLayout.tvDevice
            interval: 700

            ConfigGate {
                anchors.fill: parent
                // Loaded in the background: the first frame (the splash) does not wait for the types of the
                // whole application; the gate's Loader waits for them when the page is due.
                page: Qt.createComponent("AppRouterView.qml", Component.Asynchronous, app)
            }
        }
    }

    // The configuration gate around the routed page: the splash during the first load, the error page
    // when no configuration could be had (also while a retry runs), the page inside the update gate once
    // one is present. The splash is all the first frame needs: the other two load in the background when
    // due, and the splash stays until they are ready.
    component ConfigGate: Item {
        id: gate

        // The routed page; without one an empty box stands in its place.
        property Component page: null
        readonly property alias model: gateModel

        ConfigGateModel {
            id: gateModel
            onPhaseChanged: content.follow()
        }

        Loader {
            anchors.fill: parent
            active: content.status !== Loader.Ready
            sourceComponent: Splash {}
        }
        Loader {
            id: content

            // With a configuration the page stands inside the update gate, whose first build starts the
            // start-up update check.
            function follow() {
                if (gateModel.phase === ConfigGateModel.Page)
                    setSource("MandatoryUpdateGate.qml", { child: gate.page ? gate.page : emptyPage })
                else if (gateModel.phase === ConfigGateModel.ErrorPage)
                    setSource("ConfigErrorPage.qml", { detail: Qt.binding(() => gateModel.errorDetail) })
                else
                    source = ""
            }

            anchors.fill: parent
            asynchronous: true
            Component.onCompleted: follow()
        }
        Connections {
            target: content.item
            ignoreUnknownSignals: true
            function onRetry() { gateModel.retry() }
        }
        Component { id: emptyPage; Item {} }
    }

    // Shown while the first configuration loads.
    component Splash: Rectangle {
        color: "#0a0f0c"

        Column {
            anchors.centerIn: parent
            spacing: 24

            KxLogo {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 28
            }
            KxSpinner {
                objectName: "startup-spinner"
                anchors.horizontalCenter: parent.horizontalCenter
                size: 22
                color: "#e9c04f"
                semanticLabel: "Đang tải"
            }
        }
    }
}
