import QtQuick
import QtQuick.Controls
import Tavirelo

// The episode table of the desktop title page ("episode-table"): a rounded card with the header row and one
// row per entry of the chosen range, a session heading ("episode-session-" + label) before each session's
// episodes. Columns by weight: "TẬP" 3, "THỜI LƯỢNG" 2, "DUNG LƯỢNG" 4, "ĐÃ XEM" 2 and, with downloads on,
// "TẢI VỀ" 3 (right-aligned). Below 640 wide the card keeps 640 and scrolls sideways, shown only within the
// table's width. The playing episode's
// row is revealed in the page's scroll when it appears.
Item {
    id: root

    property var viewData
    property var actions

    readonly property real tableWidth: Math.max(640, width)
    readonly property bool scrolls: tableWidth > width
    readonly property var titles: viewData.offlineEnabled ? ["TẬP", "THỜI LƯỢNG", "DUNG LƯỢNG", "ĐÃ XEM", "TẢI VỀ"]
                                                          : ["TẬP", "THỜI LƯỢNG", "DUNG LƯỢNG", "ĐÃ XEM"]
    readonly property var columns: {
        const weights = viewData.offlineEnabled ? [3, 2, 4, 2, 3] : [3, 2, 4, 2]
        const total = weights.reduce((sum, weight) => sum + weight, 0)
        const room = tableWidth - 2 * cellPadding
        const placed = []
        let x = 0
        for (const weight of weights) {
            placed.push({ x: x, width: room * weight / total })
            x += room * weight / total
        }
        return placed
    }
    readonly property real cellPadding: 16
    // How far a row's focus ring (gap 2, width 3) reaches outside it: the sideways scroll keeps that room
    // above and below the card, and around it while it scrolls (the card then stands 5 in from its ends).
    readonly property real ringRoom: 5

    objectName: "episode-table"
    implicitHeight: card.height + (scrolls ? 12 : 0)

    Flickable {
        id: scroll

        objectName: "episode-table-scroll"
        y: -root.ringRoom
        width: root.width
        height: root.height + 2 * root.ringRoom
        contentWidth: root.tableWidth + (root.scrolls ? 2 * root.ringRoom : 0)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.scrolls
        clip: root.scrolls

        ScrollBar.horizontal: ScrollBar {
            policy: root.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            bottomPadding: root.ringRoom
        }

        Rectangle {
            id: card

            x: root.scrolls ? root.ringRoom : 0
            y: root.ringRoom
            width: root.tableWidth
            height: rows.height
            radius: 12
            color: KxTheme.surface

            Column {
                id: rows

                width: parent.width

                Item {
                    objectName: "episode-table-header"
                    width: parent.width
                    height: 44

                    Repeater {
                        model: root.titles.length

                        Text {
                            required property int index
                            readonly property bool last: index === root.titles.length - 1

                            objectName: "episode-column-" + index
                            x: root.cellPadding + root.columns[index].x
                            width: root.columns[index].width - (last ? 0 : 12)
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.titles[index]
                            textFormat: Text.PlainText
                            horizontalAlignment: last ? Text.AlignRight : Text.AlignLeft
                            elide: Text.ElideRight
                            font.family: "BeVietnamPro"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: KxTheme.textMuted
                        }
                    }
                }

                Repeater {
                    objectName: "episode-rows"
                    // Rows keyed by session and episode: a new view data (a like, a download's progress) changes
                    // them in place.
                    model: TitleEntryRows { entries: root.viewData.visibleEntries }

                    Loader {
                        id: slot

                        required property var entry

                        width: rows.width
                        sourceComponent: entry.kind === "session" ? sessionRow : entry.playing ? revealedRow : episodeRow

                        Component {
                            id: sessionRow

                            Item {
                                height: 48

                                Rectangle {
                                    width: parent.width
                                    height: 1
                                    color: KxTheme.borderSoft
                                }
                                EpisodeSessionTitle {
                                    objectName: "episode-session-" + slot.entry.label
                                    x: root.cellPadding
                                    width: parent.width - 2 * root.cellPadding
                                    anchors.verticalCenter: parent.verticalCenter
                                    title: slot.entry.label
                                    fontSize: 16
                                }
                            }
                        }
                        Component {
                            id: episodeRow

                            MovieDetailDesktopEpisodeRow {
                                entry: slot.entry
                                viewData: root.viewData
                                actions: root.actions
                                columns: root.columns
                                leftPadding: root.cellPadding
                                rightPadding: root.cellPadding
                            }
                        }
                        Component {
                            id: revealedRow

                            RevealPlayingEpisode {
                                objectName: "reveal-" + slot.entry.id

                                MovieDetailDesktopEpisodeRow {
                                    width: slot.width
                                    entry: slot.entry
                                    viewData: root.viewData
                                    actions: root.actions
                                    columns: root.columns
                                    leftPadding: root.cellPadding
                                    rightPadding: root.cellPadding
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
