import QtQuick
import Tavirelo

// One episode of the desktop episode table ("episode-row-" + id): a tappable row that plays the episode,
// under a 1-px rule, gold-tinted with a gold bar on its left edge while it is the playing episode, lighter
// while hovered. Its cells follow the table's columns: the title with the FPS badge, "Đang phát" and the
// progress bar; the duration; one line per source; the watched label; with downloads on, the external
// player and download controls for VIP, or the lock that asks for VIP.
DetailTappable {
    id: root

    property var entry
    property var viewData
    property var actions
    // The table's columns: [{ x, width }], four or five.
    property var columns: []

    readonly property bool playing: entry.playing === true
    readonly property bool showsProgress: viewData.vip && entry.hasProgress && !entry.progressCompleted
                                          && entry.progressFraction > 0

    component CellText: Text {
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: "BeVietnamPro"
        font.pixelSize: 14
        color: KxTheme.textSoft
    }
    // An icon-only button 34 square, its label said by screen readers and shown as a tooltip.
    component IconButton: DetailButton {
        id: iconButton

        property string tip

        implicitHeight: 34
        horizontalPadding: 8
        radius: 17
        iconSize: 18
        iconGap: 0
        backgroundColor: "transparent"
        hoverBackgroundColor: KxTheme.surfaceHigh
        accessibleLabel: tip

        KxToolTip {
            text: iconButton.tip
            visible: iconButton.hoverHighlight
            delay: 500
        }
    }

    objectName: "episode-row-" + entry.id
    implicitHeight: Math.max(56, sources.implicitHeight + 24)
    radius: 0
    action: () => root.actions.watchEpisode(root.entry.id)

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: root.playing ? (root.hoverHighlight ? "#33e9c04f" : "#1fe9c04f")
                                : root.hoverHighlight ? KxTheme.hoverOverlay : "transparent"
        }
        Rectangle {
            visible: root.playing
            width: 3
            height: parent.height
            color: KxTheme.gold
        }
        Rectangle {
            width: parent.width
            height: 1
            color: KxTheme.borderSoft
        }
    }

    contentItem: Item {
        Item {
            id: titleColumn

            x: root.columns[0].x
            width: root.columns[0].width - 12
            height: parent.height
            clip: titleCell.width > width

            Row {
                id: titleCell

                // The title takes what the marks beside it leave of the column.
                readonly property real marks: (badge.visible ? 8 + badge.implicitWidth : 0)
                                              + (playingMark.visible ? 10 + playingMark.implicitWidth : 0)
                                              + (progress.visible ? 10 + progress.width : 0)

                anchors.verticalCenter: parent.verticalCenter

                CellText {
                    objectName: "episode-title-" + root.entry.id
                    anchors.verticalCenter: parent.verticalCenter
                    // At least the width of a short title ("Tập 12"): the marks then yield, cut at the column's end.
                    width: Math.min(implicitWidth, Math.max(56, titleColumn.width - titleCell.marks))
                    text: root.entry.title
                    font.weight: root.playing ? Font.Bold : Font.DemiBold
                    color: root.playing ? KxTheme.gold : KxTheme.textPrimary
                }
                Item { visible: badge.visible; width: 8; height: 1 }
                EpisodeFpsBadge {
                    id: badge

                    anchors.verticalCenter: parent.verticalCenter
                    episodeId: root.entry.id
                    label: root.entry.fpsLabel
                    fontSize: 11
                }
                Item { visible: playingMark.visible; width: 10; height: 1 }
                Text {
                    id: playingMark

                    objectName: "episode-playing-" + root.entry.id
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.playing
                    text: "Đang phát"
                    textFormat: Text.PlainText
                    font.family: "BeVietnamPro"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: KxTheme.gold
                }
                Item { visible: progress.visible; width: 10; height: 1 }
                Rectangle {
                    id: progress

                    objectName: "episode-progress-" + root.entry.id
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.showsProgress
                    width: 48
                    height: 3
                    radius: 1.5
                    color: "#33ffffff"

                    Rectangle {
                        width: parent.width * Math.min(1, root.entry.progressFraction)
                        height: parent.height
                        radius: parent.radius
                        color: KxTheme.gold
                    }
                }
            }
        }

        CellText {
            objectName: "episode-clock-" + root.entry.id
            x: root.columns[1].x
            width: root.columns[1].width - 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.entry.clock
        }

        Column {
            id: sources

            x: root.columns[2].x
            width: root.columns[2].width - 12
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: root.entry.sourceLines.length

                CellText {
                    required property int index

                    width: sources.width
                    text: root.entry.sourceLines[index]
                    font.pixelSize: 13
                }
            }
            CellText {
                visible: root.entry.sourceLines.length === 0
                text: "—"
            }
        }

        CellText {
            objectName: "episode-watched-" + root.entry.id
            x: root.columns[3].x
            width: root.columns[3].width - 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.entry.watchedLabel
        }

        Row {
            objectName: "episode-download-cell-" + root.entry.id
            visible: root.viewData.offlineEnabled
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            IconButton {
                objectName: "episode-external-" + root.entry.id
                visible: root.viewData.vip
                icon: KxIcons.openExternal
                foregroundColor: KxTheme.textPrimary
                tip: "Xem " + root.entry.inlineTitle + " bằng player ngoài"
                action: () => root.actions.openExternal(root.entry.id)
            }
            EpisodeDownloadSlot {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.viewData.vip && root.entry.canOfferDownload
                movieId: root.viewData.movieId
                episodeId: root.entry.id
                fontSize: 14
                fallback: Component {
                    DetailButton {
                        objectName: "episode-download-button-" + root.entry.id
                        implicitHeight: 34
                        horizontalPadding: 10
                        radius: 10
                        backgroundColor: "transparent"
                        hoverBackgroundColor: KxTheme.surfaceHigh
                        foregroundColor: KxTheme.gold
                        fontSize: 13
                        label: "Tải về"
                        accessibleLabel: "Tải " + root.entry.inlineTitle
                        action: () => root.actions.downloadEpisode(root.entry.id)
                    }
                }
            }
            Item {
                visible: root.viewData.vip && !root.entry.canOfferDownload
                width: 1
                height: 34
            }
            IconButton {
                objectName: "episode-lock-" + root.entry.id
                visible: !root.viewData.vip
                icon: KxIcons.lock
                foregroundColor: KxTheme.textMuted
                tip: "Cần VIP để tải " + root.entry.inlineTitle
                action: () => root.actions.watchEpisode(root.entry.id)
            }
        }
    }
}
