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
    // one is present.
    component ConfigGate: Item {
        id: gate

        // The routed page; without one an empty box stands in its place.
        property Component page: null
        readonly property alias model: gateModel

        ConfigGateModel { id: gateModel }

        Loader {
            anchors.fill: parent
            sourceComponent: gateModel.phase === ConfigGateModel.Page ? updateGate
                           : gateModel.phase === ConfigGateModel.ErrorPage ? errorPage : splash
        }
        Component { id: emptyPage; Item {} }
        // With a configuration the page stands inside the update gate, whose first build starts the
        // start-up update check.
        Component {
            id: updateGate
            MandatoryUpdateGate { child: gate.page ? gate.page : emptyPage }
        }
        Component { id: splash; Splash {} }
        Component {
            id: errorPage
            ConfigErrorPage { detail: gateModel.errorDetail; onRetry: gateModel.retry() }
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

    // No configuration could be had: what to do, "Thử lại", and why, on request.
    component ConfigErrorPage: Rectangle {
        id: errorRoot

        property string detail
        signal retry()

        color: "#0a0f0c"

        Column {
            anchors.centerIn: parent

            KxErrorState {
                width: implicitWidth
                height: implicitHeight
                anchors.horizontalCenter: parent.horizontalCenter
                layout: KxLayout.layout
                title: "Không kết nối được máy chủ"
                detail: "Kiểm tra kết nối mạng rồi thử lại."
                retryAction: function() { errorRoot.retry() }
            }
            ErrorDetail {
                anchors.horizontalCenter: parent.horizontalCenter
                detail: errorRoot.detail
            }
        }
    }

    // The expandable detail of a configuration failure.
    component ErrorDetail: Column {
        id: detailRoot

        property string detail
        property bool open: false

        leftPadding: 24
        rightPadding: 24
        topPadding: 8
        bottomPadding: 0

        KxButtonBase {
            objectName: "config-error-toggle"
            anchors.horizontalCenter: parent.horizontalCenter
            label: detailRoot.open ? "Ẩn chi tiết lỗi" : "Chi tiết lỗi"
            colors: ({ bg: KxTheme.transparent, fg: "#a4aea7", hoverFg: KxTheme.textPrimary,
                       disabledBg: KxTheme.transparent, disabledFg: KxTheme.textFaint })
            size: KxButtonSize.small
            fontSize: 12
            action: function() { detailRoot.open = !detailRoot.open }
        }
        Flickable {
            objectName: "config-error-box"
            visible: detailRoot.open
            width: Math.min(560, detailText.implicitWidth)
            height: Math.min(220, detailText.implicitHeight)
            contentWidth: width
            contentHeight: detailText.height
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            TextEdit {
                id: detailText
                objectName: "config-error-detail"
                width: Math.min(560, implicitWidth)
                text: detailRoot.detail
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: "#a4aea7"
                font.family: "BeVietnamPro"
                font.pixelSize: 11
            }
        }
    }
}
