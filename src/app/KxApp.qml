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
                id: gate
                anchors.fill: parent
                pageSource: "AppRouterView.qml"
            }
        }
    }

    // Begins loading the routed page in the background. The start-up routine calls it once the first frame
    // is out, so that frame (the splash) does not share the UI thread with the start of that load; the gate
    // begins it itself if the page is due before.
    function loadPage() { gate.loadPage() }

    // The configuration gate around the routed page: the splash during the first load, the error page
    // when no configuration could be had (also while a retry runs), the page inside the update gate once
    // one is present. The splash is all the first frame needs: the other two load in the background when
    // due, and the splash stays until they are ready.
    component ConfigGate: Item {
        id: gate

        // The routed page's file, loaded in the background by loadPage(); without one an empty box stands
        // in the page's place.
        property string pageSource: ""
        property Component page: null
        // The page the reminder host shows, taken when the update gate is made.
        property Component hostedPage: null
        readonly property alias model: gateModel

        function loadPage() {
            if (!page && pageSource)
                page = Qt.createComponent(pageSource, Component.Asynchronous, gate)
        }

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
                if (gateModel.phase === ConfigGateModel.Page) {
                    gate.loadPage()
                    gate.hostedPage = gate.page ? gate.page : emptyPage
                    setSource("MandatoryUpdateGate.qml", { child: remindedPage })
                } else if (gateModel.phase === ConfigGateModel.ErrorPage)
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
        // Made by the update gate once the page is due; the reminder's file is named, not used as a type, so
        // its types load then and not with the first frame.
        Component {
            id: remindedPage

            Loader {
                focus: true
                Component.onCompleted: setSource("RemindedPage.qml", { page: Qt.binding(() => gate.hostedPage) })
            }
        }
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
