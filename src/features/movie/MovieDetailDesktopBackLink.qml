import QtQuick
import Tavirelo

// The back link at the top of the desktop title page: a chip 40 high with the back chevron and "Quay lại"
// (or "Trang chủ" when the router cannot go back), filled while hovered, aligned to the left.
//
// Properties:
//   canPop  the router can go back
// Signals:
//   back()  the link was activated
Item {
    id: root

    property bool canPop: false

    signal back()

    objectName: "movie-back-link"
    implicitWidth: link.implicitWidth
    implicitHeight: 40

    DetailTappable {
        id: link

        objectName: "movie-back-link-chip"
        height: 40
        leftPadding: 10
        rightPadding: 16
        radius: 20
        accessibleLabel: root.canPop ? "Quay lại" : "Trang chủ"
        action: () => root.back()

        background: Rectangle {
            radius: link.radius
            color: link.hoverHighlight ? KxTheme.surfaceHigh : "transparent"
            Behavior on color { ColorAnimation { duration: 120 } }
        }
        contentItem: Row {
            spacing: 6

            KxIcon {
                anchors.verticalCenter: parent.verticalCenter
                svg: KxIcons.back
                size: 20
                color: KxTheme.textPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: link.accessibleLabel
                textFormat: Text.PlainText
                font.family: "BeVietnamPro"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: KxTheme.textPrimary
            }
        }
    }
}
