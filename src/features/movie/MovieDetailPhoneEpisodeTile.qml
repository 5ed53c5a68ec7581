import QtQuick
import Tavirelo

// One episode on the phone title page, playing it when tapped: the thumbnail with the watch progress, the
// title with its frame-rate badge over "Đang phát" or the episode's facts, and at the end the lock (without
// access) or the download slot and the outside-player button. The playing episode is tinted gold.
DetailTappable {
    id: root

    property var page
    property var actions
    property var entry

    readonly property bool locked: !page.vip && !page.freeHls

    objectName: "episode-tile-" + entry.id
    radius: 12
    padding: 8
    action: () => root.actions.watchEpisode(root.entry.id)

    background: Rectangle {
        radius: 12
        color: root.entry.playing ? KxTheme.goldToneFill : root.hoverHighlight ? KxTheme.surfaceHigh : KxTheme.surface
        border.width: root.entry.playing ? 1.5 : 0
        border.color: KxTheme.gold
    }

    contentItem: Item {
        implicitHeight: Math.max(thumb.height, text.height, trailing.height)

        KxRoundedClip {
            id: thumb

            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 54
            radius: 8

            Rectangle {
                anchors.fill: parent
                color: "#2a1f3d"
            }
            KxNetworkImage {
                anchors.fill: parent
                visible: root.entry.imageUrl !== ""
                source: root.entry.imageUrl
                displayWidth: 96
            }
            Rectangle {
                objectName: "episode-progress-" + root.entry.id
                visible: (root.page.vip || root.page.freeHls) && root.entry.progressFraction > 0
                anchors.bottom: parent.bottom
                width: parent.width * Math.min(1, root.entry.progressFraction)
                height: 3
                color: KxTheme.gold
            }
        }

        Column {
            id: text

            anchors.left: thumb.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Row {
                width: parent.width
                spacing: 6

                KxText {
                    width: Math.min(implicitWidth, parent.width - (fps.visible ? fps.width + 6 : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.title
                    textStyle: KxTextStyles.itemTitle
                    color: root.entry.playing ? KxTheme.gold : KxTheme.textPrimary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                EpisodeFpsBadge {
                    id: fps

                    anchors.verticalCenter: parent.verticalCenter
                    episodeId: root.entry.id
                    label: root.entry.fpsLabel
                    fontSize: 10
                }
            }
            KxText {
                objectName: "episode-playing-" + root.entry.id
                visible: root.entry.playing
                text: "Đang phát"
                textStyle: KxTextStyles.itemMeta
                color: KxTheme.gold
                font.weight: Font.DemiBold
            }
            KxText {
                visible: !root.entry.playing && root.entry.meta !== ""
                width: parent.width
                text: root.entry.meta
                textStyle: KxTextStyles.itemMeta
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Row {
            id: trailing

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            KxIconButton {
                objectName: "episode-lock-" + root.entry.id
                visible: root.locked
                size: 44
                iconSize: 20
                icon: KxIcons.lock
                color: KxTheme.textMuted
                label: "Cần VIP để xem " + root.entry.inlineTitle
                action: () => root.actions.watchEpisode(root.entry.id)
            }
            // The download state's label stands 8 after the episode's facts and 4 before the next button.
            Item {
                objectName: "episode-download-slot-" + root.entry.id
                visible: !root.locked && root.page.offlineEnabled
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: slot.implicitWidth + (slot.showsLabel ? 12 : 0)
                implicitHeight: slot.implicitHeight

                EpisodeDownloadSlot {
                    id: slot

                    x: showsLabel ? 8 : 0
                    width: implicitWidth
                    height: implicitHeight
                    movieId: root.page.movieId
                    episodeId: root.entry.id
                    fallback: root.page.vip && root.entry.showDownload ? downloadButton : null
                    fontSize: 12
                }
            }
            KxIconButton {
                objectName: "episode-external-" + root.entry.id
                visible: !root.locked
                size: 44
                iconSize: 20
                icon: KxIcons.openExternal
                color: KxTheme.textSoft
                label: "Xem " + root.entry.inlineTitle + " bằng player ngoài"
                action: () => root.actions.openExternal(root.entry.id)
            }
        }
    }

    Component {
        id: downloadButton

        KxIconButton {
            objectName: "episode-download-button-" + root.entry.id
            size: 44
            iconSize: 20
            icon: KxIcons.download
            color: KxTheme.textSoft
            label: "Tải " + root.entry.inlineTitle
            action: () => root.actions.downloadEpisode(root.entry.id)
        }
    }
}
