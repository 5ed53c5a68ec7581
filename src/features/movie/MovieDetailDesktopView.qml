import QtQuick
import Tavirelo

// The desktop title page built from one view data map ("movie-detail-desktop"). A vertical scroll whose
// content is centred, at most 1200 wide and 32 from the edges, its blocks 24 apart: the back link, the
// hero, the gallery (with images), the episodes and the comments (when switched on). While the shared
// player plays this title the page splits: the back link and the player ("movie-inline-player", 16:9,
// rounded, as wide as TitleLayout.desktopInlinePlayerWidth allows) stand above the scroll, which then
// starts with the episodes (the playing row revealed), then the hero, the gallery and the comments.
// Every control calls one of `actions`; the page keeps no state of its own. Its blocks and rows are kept
// by position, so that a new view data (a like, a download's progress) keeps the scroll where it is.
//
// Properties:
//   data     the view data map of the title page (null shows nothing)
//   actions  the page's actions: watchEpisode(id), watchTarget(), downloadEpisode(id), openExternal(id),
//            downloadUnwatched(), buyVip(), toggleFavorite(), toggleLike(), openImage(index), openGallery(),
//            openComments(), openStory(), selectRange(index), back(), refresh()
//   split         (read-only) the player slot shows (data.playerSlot is not "")
//   contentWidth  (read-only) the width of the centred content
//   scroll        (read-only) the page's vertical Flickable
//
// `data` shadows the default list of an Item, so the view's own items are listed in `children` and
// `resources`.
Item {
    id: root

    property var data: null
    property var actions: null

    readonly property bool split: !!data && !!data.playerSlot
    readonly property real contentWidth: Math.max(0, Math.min(width - 64, 1200))
    readonly property alias scroll: scroll

    // The block at a position of the scroll, in the order of the present form.
    function blockAt(index) {
        if (!data)
            return null
        const order = split ? [episodesBlock, heroBlock, galleryBlock, commentsBlock]
                            : [backBlock, heroBlock, galleryBlock, episodesBlock, commentsBlock]
        const block = order[index] || null
        if (block === galleryBlock && data.images.length === 0)
            return null
        if (block === commentsBlock && !data.commentsEnabled)
            return null
        return block
    }

    objectName: "movie-detail-desktop"

    children: [
        Column {
            id: top

            x: (root.width - width) / 2
            y: 32
            width: root.contentWidth
            visible: root.split
            spacing: 24

            MovieDetailDesktopBackLink {
                canPop: root.split && root.data.canPop
                onBack: root.actions.back()
            }
            KxRoundedClip {
                objectName: "movie-inline-player"
                anchors.horizontalCenter: parent.horizontalCenter
                width: TitleLayout.desktopInlinePlayerWidth(root.width - 64, root.height)
                height: width * 9 / 16
                radius: 16

                Loader {
                    anchors.fill: parent
                    active: root.split
                    sourceComponent: MovieInlinePlayer {
                        mode: root.data.playerSlot === "black" ? "black" : "frame"
                        onBack: root.actions.back()
                    }
                }
            }
        },
        Flickable {
            id: scroll

            objectName: "movie-detail-scroll"
            y: root.split ? top.y + top.height + 24 : 0
            width: root.width
            height: Math.max(0, root.height - y)
            contentHeight: column.y + column.height + 32
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column

                x: (root.width - width) / 2
                y: root.split ? 0 : 32
                width: root.contentWidth
                spacing: 24

                Repeater {
                    model: 5

                    Loader {
                        required property int index

                        width: column.width
                        visible: item !== null
                        sourceComponent: root.blockAt(index)
                    }
                }
            }
        }
    ]

    resources: [
        Component {
            id: backBlock

            MovieDetailDesktopBackLink {
                canPop: root.data.canPop
                onBack: root.actions.back()
            }
        },
        Component {
            id: heroBlock

            MovieDetailDesktopHero {
                viewData: root.data
                actions: root.actions
            }
        },
        Component {
            id: galleryBlock

            MovieDetailDesktopGallerySection {
                viewData: root.data
                actions: root.actions
            }
        },
        Component {
            id: episodesBlock

            MovieDetailDesktopEpisodeSection {
                viewData: root.data
                actions: root.actions
            }
        },
        Component {
            id: commentsBlock

            CommentsPanel {
                objectName: "movie-comments"
                movieId: root.data.movieId
                alias: root.data.alias
            }
        }
    ]
}
