import QtQuick
import Tavirelo

// Where an episode's download control stands: once the account has a download of the episode with a text
// to show, that text (EpisodeDownloadLabel inside the padding, "episode-download-" + episodeId); otherwise
// the fallback (the download button), or nothing. It follows movieEpisodeDownloadsProvider(movieId), so a
// download that starts, progresses or ends shows at once.
//
// Properties:
//   movieId    the title's id
//   episodeId  the episode's id
//   fallback   Component shown while the episode has no download text; null for an empty box
//   fontSize   the label's size
//   padding    room around the label
//   downloadState (read-only) the episode's { status, label }, null without one
//   showsLabel    (read-only) the state's text shows instead of the fallback
Item {
    id: root

    property string movieId
    property string episodeId
    property Component fallback: null
    property real fontSize: 14
    property real padding: 0

    readonly property var downloadState: downloads.hasValue && downloads.value ? downloads.value[episodeId] || null : null
    readonly property bool showsLabel: downloadState !== null && downloadState.label !== ""

    implicitWidth: content.item ? content.item.implicitWidth : 0
    implicitHeight: content.item ? content.item.implicitHeight : 0

    Watch {
        id: downloads

        provider: "movieEpisodeDownloadsProvider"
        arg: root.movieId
    }

    Loader {
        id: content

        anchors.fill: parent
        sourceComponent: root.showsLabel ? label : root.fallback
    }

    Component {
        id: label

        Item {
            objectName: "episode-download-" + root.episodeId
            implicitWidth: text.implicitWidth + 2 * root.padding
            implicitHeight: text.implicitHeight + 2 * root.padding

            EpisodeDownloadLabel {
                id: text

                anchors.centerIn: parent
                downloadState: root.downloadState
                fontSize: root.fontSize
            }
        }
    }
}
