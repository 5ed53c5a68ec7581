import QtQuick
import Tavirelo

// The episodes of the shown range on the TV title page, three to a row, 18 apart: one grid, or, when the
// range names sessions, a heading above each session's grid ("Tập khác" for episodes without one after the
// first group). Scrolls to keep the focused cell in sight.
Flickable {
    id: root

    // The view data's visibleEntries: session headers and episodes.
    required property var entries
    property string movieId
    // Whether download badges show (VIP viewers with the offline switch on).
    property bool badges: false

    signal play(string episodeId)

    readonly property real cellWidth: (width - 16 - 36) / 3
    readonly property real cellHeight: cellWidth * 9 / 16 + 27
    readonly property var groups: {
        const list = []
        for (const entry of entries) {
            if (entry.kind === "session")
                list.push({ label: entry.label, episodes: [] })
            else {
                if (list.length === 0)
                    list.push({ label: "", episodes: [] })
                list[list.length - 1].episodes.push(entry)
            }
        }
        return list
    }
    readonly property var downloads: downloadsWatch.hasValue ? downloadsWatch.value : ({})

    objectName: "tv-episode-grid"
    contentHeight: column.height + 16
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: false
    clip: true

    Watch {
        id: downloadsWatch
        provider: root.badges ? "movieEpisodeDownloadsProvider" : ""
        arg: root.movieId
    }
    TvFocusReveal { flickable: root }

    Column {
        id: column

        x: 8
        y: 8
        width: root.width - 16
        spacing: 18

        Repeater {
            model: root.groups

            Column {
                id: group

                required property var modelData

                width: column.width
                spacing: 12

                EpisodeSessionTitle {
                    visible: group.modelData.label !== ""
                    width: parent.width
                    title: group.modelData.label
                    fontSize: 19
                }
                Grid {
                    columns: 3
                    columnSpacing: 18
                    rowSpacing: 18

                    Repeater {
                        model: group.modelData.episodes

                        TvEpisodeCell {
                            required property var modelData

                            width: root.cellWidth
                            height: root.cellHeight
                            entry: modelData
                            downloadState: root.badges ? root.downloads[modelData.id] || null : null
                            onActivated: root.play(modelData.id)
                        }
                    }
                }
            }
        }
    }
}
