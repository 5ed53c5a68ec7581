import QtQuick
import Tavirelo

// The offer of the same title in the main catalogue, on TV: a gold-tinted card with the "4K" square; compact,
// one line; full, a heading, a second line and a chevron.
KxTvFocusable {
    id: root

    property bool compact: false

    objectName: "tv-fh-app4k"
    radius: 14
    focusScale: 1.02
    semanticLabel: "Có bản 4K trong app"
    leftPadding: 14
    rightPadding: 14
    topPadding: compact ? 10 : 12
    bottomPadding: compact ? 10 : 12

    background: Rectangle {
        radius: root.compact ? 12 : 14
        border.width: 1
        border.color: KxTheme.goldBorder
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#ff2e2710" }
            GradientStop { position: 1; color: KxTheme.goldContainer }
        }
    }
    contentItem: Row {
        spacing: 12

        Rectangle {
            width: root.compact ? 32 : 44
            height: width
            radius: root.compact ? 9 : 12
            color: KxTheme.gold
            anchors.verticalCenter: parent.verticalCenter

            FreeHdText {
                anchors.centerIn: parent
                text: "4K"
                font.pixelSize: root.compact ? 13 : 16
                font.weight: Font.ExtraBold
                color: KxTheme.textOnGold
            }
        }
        FreeHdText {
            visible: root.compact
            width: root.availableWidth - 44
            anchors.verticalCenter: parent.verticalCenter
            text: "Xem 4K, thuyết minh, tải về offline: ngay trong app"
            color: KxTheme.goldPale
            elide: Text.ElideRight
        }
        Column {
            visible: !root.compact
            width: root.availableWidth - 44 - 12 - 20 - 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            FreeHdText {
                width: parent.width
                text: "Có bản 4K, thuyết minh trong app"
                font.pixelSize: 16
                font.weight: Font.Bold
                color: KxTheme.gold
                elide: Text.ElideRight
            }
            FreeHdText {
                width: parent.width
                text: "Mở phim này để xem 4K và tải về xem không cần mạng"
                color: KxTheme.goldPale
                wrapMode: Text.Wrap
            }
        }
        TvFhIcon {
            visible: !root.compact
            anchors.verticalCenter: parent.verticalCenter
            path: "M9 6l6 6-6 6"
            size: 20
            colour: KxTheme.gold
        }
    }
}
