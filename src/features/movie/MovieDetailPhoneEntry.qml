import QtQuick
import Tavirelo

// One row of the phone page's episode list, 16 from the sides: a session's title (16 below the row before
// it, nothing above the first row), an episode's tile (8 below), or the page's end: what stands in for the
// episodes of a title without any, and the bottom space of 24. The playing episode's tile scrolls itself
// into view.
Item {
    id: root

    required property var entry
    required property int index
    property var page
    property var actions

    readonly property string kind: entry.kind

    implicitHeight: shown.y + shown.height

    Loader {
        id: shown

        x: 16
        y: root.index === 0 || root.kind === "end" ? 0 : root.kind === "session" ? 16 : 8
        width: parent.width - 32
        sourceComponent: root.kind === "session" ? sessionTitle
                       : root.kind === "end" ? pageEnd
                       : root.entry.playing ? revealedTile : tile
    }

    Component {
        id: sessionTitle

        EpisodeSessionTitle {
            objectName: "episode-session-" + root.entry.label
            title: root.entry.label
            fontSize: 15
        }
    }
    Component {
        id: tile

        MovieDetailPhoneEpisodeTile {
            page: root.page
            actions: root.actions
            entry: root.entry
        }
    }
    Component {
        id: revealedTile

        RevealPlayingEpisode {
            objectName: "reveal-" + root.entry.id

            MovieDetailPhoneEpisodeTile {
                width: parent.width
                page: root.page
                actions: root.actions
                entry: root.entry
            }
        }
    }
    Component {
        id: pageEnd

        Column {
            bottomPadding: 24

            MovieDetailPhoneNoEpisodes {
                visible: !root.page.hasEpisodes
                width: parent.width
            }
        }
    }
}
