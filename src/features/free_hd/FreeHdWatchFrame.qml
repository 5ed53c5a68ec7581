import QtQuick
import Tavirelo

// The 16:9 player frame of the free watch page, by what the page's state says: loading, a failed episode
// (with "Thử lại" when there is an episode request), no playable source, or the tile a tap on which plays
// the episode (m3u8) or opens its page in the browser (embed).
Rectangle {
    id: root

    required property var state
    property bool desktop: false

    signal play()
    signal openBrowser()

    readonly property bool browser: state.frame === "browser"

    objectName: "free-hd-frame"
    height: width * 9 / 16
    radius: desktop ? 16 : 0
    color: "#050806"
    clip: true

    KxSpinner {
        visible: root.state.frame === "loading"
        anchors.centerIn: parent
        size: 32
        color: KxTheme.gold
        semanticLabel: "Đang tải"
    }

    Column {
        visible: root.state.frame === "error" || root.state.frame === "none"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        FreeHdText {
            objectName: "free-hd-frame-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.state.frameMessage
            font.pixelSize: 14
            color: KxTheme.textSoft
            wrapMode: Text.Wrap
        }
        KxOutlineButton {
            objectName: "free-hd-frame-retry"
            visible: root.state.frame === "error" && root.state.hasRequest
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Thử lại"
            action: () => root.state.reload()
        }
    }

    FreeHdTap {
        objectName: "free-hd-frame-tile"
        visible: root.state.frame === "play" || root.browser
        anchors.fill: parent
        radius: root.radius
        label: root.browser ? "Mở trong trình duyệt" : "Phát " + root.state.episodeLabel
        action: () => root.browser ? root.openBrowser() : root.play()

        contentItem: Item {
            Column {
                anchors.centerIn: parent
                spacing: 14

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.desktop ? 84 : 64
                    height: width
                    radius: width / 2
                    color: Qt.rgba(0.91, 0.75, 0.31, 0.92)

                    KxIcon {
                        anchors.centerIn: parent
                        svg: KxIcons.play
                        size: parent.width * 0.45
                        color: KxTheme.textOnGold
                    }
                }
                FreeHdText {
                    objectName: "free-hd-frame-caption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.browser ? "MỞ TRONG TRÌNH DUYỆT · " + root.state.currentServer
                                       : (root.desktop ? "NHẤN ĐỂ PHÁT · FULL HD · " : "NHẤN ĐỂ PHÁT · ") + root.state.currentServer
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 1.2
                    color: KxTheme.textSoft
                }
            }
        }
    }
}
