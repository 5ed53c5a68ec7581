import QtQuick
import Tavirelo

// The phone form of a title's page, drawn from the page's view data; every control calls one of its
// actions. Without the shared player it is one list from the banner down to the episodes, which are built
// as they scroll into view. While the shared player plays this title, the player tops the page in 16:9 and
// the list below it starts with the episodes, all built at once so that the playing one scrolls into view.
// Both lists pull down to reload the title. A window has no safe insets, so nothing is kept clear of them.
Item {
    id: root

    // The page's view data and its actions (the title page's state in the app). `data` hides Item's list
    // of children, so the parts are given through `children`.
    property var data: null
    property var actions: null
    // The last view data given: a page that the screen is about to replace when the data goes keeps what it
    // shows until then.
    property var page: null

    readonly property bool playerForm: page !== null && page.playerSlot !== ""

    readonly property Component plainPage: Component {
        ListView {
            id: list

            // The header's height as the list last placed it.
            property real headerShown: 0

            // A list lays out from its first episode, so a header that grows moves its own top up (and a
            // list opened at its top would show the banner cut). The episodes move instead, as in a column.
            function headerResized(height) {
                contentY -= height - headerShown
                headerShown = height
            }

            objectName: "movie-detail-list"
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            // The entries, then the page's end as a row of its own: a list without rows goes back to its top
            // whenever it lays itself out, and a title may have no episode.
            model: TitleEntryRows { entries: root.page.visibleEntries.concat([{ kind: "end" }]) }
            onHeaderItemChanged: headerShown = headerItem ? headerItem.height : 0

            header: Column {
                width: list.width
                bottomPadding: 10
                spacing: 16
                onHeightChanged: if (list.headerItem === this) list.headerResized(height)

                MovieDetailPhoneHero {
                    width: parent.width
                    page: root.page
                    actions: root.actions
                }
                MovieDetailPhoneInfo {
                    x: 16
                    width: parent.width - 32
                    page: root.page
                    actions: root.actions
                }
                MovieDetailPhoneGallerySection {
                    visible: root.page.images.length > 0
                    x: 16
                    width: parent.width - 32
                    page: root.page
                    actions: root.actions
                }
                MovieDetailPhoneEpisodeHeader {
                    x: 16
                    width: parent.width - 32
                    page: root.page
                    actions: root.actions
                }
            }
            delegate: MovieDetailPhoneEntry {
                width: list.width
                page: root.page
                actions: root.actions
            }

            MovieDetailPhonePullRefresh {
                flickable: list
                actions: root.actions
            }
        }
    }

    readonly property Component playerPage: Component {
        Item {
            Item {
                id: player

                objectName: "movie-inline-player"
                width: parent.width
                height: width * 9 / 16

                MovieInlinePlayer {
                    anchors.fill: parent
                    mode: root.page.playerSlot
                    backShown: true
                    onBack: root.actions.back()
                }
            }
            Flickable {
                id: scroll

                objectName: "movie-detail-list"
                y: player.height
                width: parent.width
                height: parent.height - player.height
                contentHeight: column.height
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.DragAndOvershootBounds

                Column {
                    id: column

                    width: scroll.width
                    topPadding: 16
                    bottomPadding: 24
                    spacing: 16

                    Column {
                        width: parent.width
                        spacing: 10

                        MovieDetailPhoneEpisodeHeader {
                            x: 16
                            width: parent.width - 32
                            page: root.page
                            actions: root.actions
                        }
                        Column {
                            objectName: "movie-playing-episodes"
                            width: parent.width

                            Repeater {
                                model: TitleEntryRows { entries: root.page.visibleEntries }
                                delegate: MovieDetailPhoneEntry {
                                    width: parent.width
                                    page: root.page
                                    actions: root.actions
                                }
                            }
                        }
                        MovieDetailPhoneNoEpisodes {
                            visible: !root.page.hasEpisodes
                            x: 16
                            width: parent.width - 32
                        }
                    }
                    MovieDetailPhoneInfo {
                        x: 16
                        width: parent.width - 32
                        page: root.page
                        actions: root.actions
                    }
                    MovieDetailPhoneGallerySection {
                        visible: root.page.images.length > 0
                        x: 16
                        width: parent.width - 32
                        page: root.page
                        actions: root.actions
                    }
                }

                MovieDetailPhonePullRefresh {
                    flickable: scroll
                    actions: root.actions
                }
            }
        }
    }

    function keepData() {
        if (data)
            page = data
    }

    objectName: "movie-detail-phone"
    onDataChanged: keepData()
    Component.onCompleted: keepData()

    children: [
        Loader {
            anchors.fill: parent
            active: root.page !== null
            sourceComponent: root.playerForm ? root.playerPage : root.plainPage
        }
    ]
}
