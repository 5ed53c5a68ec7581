import QtQuick
import Tavirelo

// Above the desktop grid when a page change failed: what went wrong, and "Thử lại" for that page again.
Rectangle {
    id: root

    required property var list

    objectName: "page-error-banner"
    implicitHeight: 52
    radius: 12
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.errorBorder

    KxText {
        objectName: "page-error-text"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: retry.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.list.networkError ? "Mất kết nối mạng. Không chuyển được trang." : "Không tải được trang này."
        textStyle: KxTextStyles.itemTitle
        color: KxTheme.errorText
        elide: Text.ElideRight
    }
    KxTvFocusable {
        id: retry

        objectName: "page-error-retry"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        radius: 8
        ringWidth: 2
        ringGap: 0
        semanticLabel: "Thử lại"
        action: () => root.list.retryPage()

        contentItem: KxText {
            leftPadding: 10
            rightPadding: 10
            topPadding: 8
            bottomPadding: 8
            text: "Thử lại"
            textStyle: KxTextStyles.link
            font.pixelSize: 14
            Accessible.ignored: true
        }
    }
}
