import QtQuick
import Tavirelo

// No configuration could be had: what to do, "Thử lại", and why, on request.
Rectangle {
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
