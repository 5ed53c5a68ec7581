import QtQuick
import Tavirelo

// One episode on the TV title page: its 16:9 picture with the frame-rate badge at the top left, the download
// state at the top right and the watched part along the bottom, its title under it. The gold ring goes round
// the picture only; select plays the episode.
KxTvFocusable {
    id: root

    // An episode entry of the view data.
    required property var entry
    // { status, label } of the title's downloads, or null.
    property var downloadState: null

    readonly property string downloadLabel: downloadState && downloadState.label ? downloadState.label : ""

    signal activated()

    objectName: "tv-episode-" + entry.index
    padding: 0
    showRing: false
    semanticLabel: [entry.tvTitle, entry.fpsLabel, downloadLabel].filter(part => part !== "").join(" · ")
    action: () => root.activated()

    contentItem: Column {
        spacing: 6

        Item {
            width: root.width
            height: root.width * 9 / 16

            KxRoundedClip {
                anchors.fill: parent
                radius: 12

                Rectangle { anchors.fill: parent; color: KxTheme.surfaceHigh }
                KxNetworkImage {
                    anchors.fill: parent
                    visible: root.entry.imageUrl !== ""
                    source: root.entry.imageUrl
                    displayWidth: root.width
                }
                Rectangle {
                    objectName: "tv-episode-progress"
                    visible: root.entry.progressFraction > 0
                    anchors.bottom: parent.bottom
                    width: parent.width * Math.min(1, root.entry.progressFraction)
                    height: 4
                    color: KxTheme.gold
                }
            }
            KxBadge {
                x: 8
                y: 8
                visible: root.entry.fpsLabel !== ""
                text: root.entry.fpsLabel
                tone: KxBadgeTone.gold
                size: KxBadgeSize.poster
            }
            Rectangle {
                objectName: "tv-episode-download"
                visible: root.downloadLabel !== ""
                anchors { top: parent.top; right: parent.right; margins: 8 }
                width: downloadText.implicitWidth + 12
                height: downloadText.implicitHeight + 6
                radius: 6
                color: "#cc0a0f0c"

                EpisodeDownloadLabel {
                    id: downloadText
                    anchors.centerIn: parent
                    downloadState: root.downloadState
                    fontSize: 11
                }
            }
            KxFocusRing {
                visible: root.focused
                contentRadius: 12
                ringWidth: 4
                gap: 3
            }
        }
        KxText {
            objectName: "tv-episode-title"
            width: root.width
            height: 21
            text: root.entry.tvTitle
            textStyle: KxTextStyle { size: 15; weight: 600 }
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
