import QtQuick
import QtQuick.Controls
import Tavirelo

// The free watch page ("/hoat-hinh/:slug/xem?tap=…&may-chu=…"): the title and episode, the player frame,
// the previous and next episodes, reload, the server choice, the link to the main catalogue and the episode
// list. A tap on the frame plays the episode in the full-screen desktop player, or opens the service's own
// page of the episode in the browser when only web players carry it. The page reads its address once;
// episode changes put the new address in place of its own. The TV layout has a view of its own that plays
// in place.
Rectangle {
    id: root

    property string slug
    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool sectionEnabled: enabledWatch.hasValue && enabledWatch.value === true
    readonly property bool tv: KxLayout.layout === "tv"
    // The phone and desktop state; the TV view keeps its own.
    readonly property FreeHdWatchState state: stateLoader.item

    function goTo(key) {
        const path = root.state.goTo(key)
        if (path !== "" && router)
            router.replace(path)
    }

    function back() {
        StoryPieces.freeHdBack(router, Routes.freeHdDetail(slug))
    }

    function openApp() {
        if (router && root.state.appAlias !== "")
            router.push(Routes.movie(root.state.appAlias), null)
    }

    objectName: "free-hd-watch-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: enabledWatch; provider: "freeHdEnabledProvider" }

    Loader {
        id: stateLoader

        active: !root.tv
        sourceComponent: FreeHdWatchState {
            slug: root.slug
            watchBase: Routes.freeHdWatch(root.slug)
            tap: root.routeState.query ? root.routeState.query.tap : undefined
            server: root.routeState.query ? root.routeState.query["may-chu"] : undefined
            onFailed: message => KxDialogs.showSnackBar(root, message, 0)
        }
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: watchView
        desktop: watchView
        tv: tvView
    }

    Component {
        id: tvView

        TvFreeHdWatchView { page: root }
    }

    Component {
        id: watchView

        Item {
            id: page

            readonly property bool desktop: KxLayout.layout === "desktop"
            readonly property bool wide: width >= 1024
            // The page's column: centred and at most 1376 wide on the desktop, the full width on the phone.
            readonly property real columnWidth: desktop ? Math.min(1376, width - 64) : width
            readonly property real columnX: Math.max(desktop ? 32 : 0, (width - columnWidth) / 2)
            readonly property bool failed: !root.sectionEnabled || root.state.pageError !== null

            // Above the error view too: the way back stays whatever failed.
            Row {
                id: header

                objectName: "free-hd-watch-header"
                x: page.columnX + (page.desktop ? 0 : 12)
                y: page.desktop ? 20 : 8
                width: page.columnWidth - (page.desktop ? 0 : 24)
                spacing: 12

                KxIconButton {
                    objectName: "free-hd-back"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: KxIcons.back
                    label: "Quay lại"
                    size: 40
                    iconSize: 20
                    bg: KxTheme.surface
                    action: () => root.back()
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 52 - (page.desktop ? section.width + 12 : 0)

                    FreeHdText {
                        objectName: "free-hd-watch-title"
                        width: parent.width
                        text: page.desktop ? [root.state.title, root.state.episodeLabel].filter(t => t !== "").join(" · ")
                                           : root.state.title
                        font.pixelSize: page.desktop ? 20 : 17
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    FreeHdText {
                        visible: !page.desktop && root.state.episodeLabel !== ""
                        width: parent.width
                        text: [root.state.episodeLabel, root.state.qualityLabel].filter(t => t !== "").join(" · ")
                        font.pixelSize: 13
                        color: KxTheme.textMuted
                        elide: Text.ElideRight
                    }
                }
                FreeHdText {
                    id: section
                    visible: page.desktop
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Hoạt hình Full HD"
                    font.pixelSize: 13
                    color: KxTheme.textMuted
                }
            }

            Item {
                id: below

                anchors { top: header.bottom; topMargin: 16; left: parent.left; right: parent.right; bottom: parent.bottom }

                FreeHdErrorView {
                    visible: page.failed
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 480)
                    layout: page.desktop ? "desktop" : "phone"
                    error: root.sectionEnabled ? root.state.pageError : { code: "HOAT_HINH_TAT" }
                    retryAction: () => root.state.retryTitle()
                }

                Flickable {
                    id: scroll

                    objectName: "free-hd-watch-scroll"
                    visible: !page.failed
                    anchors.fill: parent
                    contentHeight: content.height + 24
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.vertical: ScrollBar {}

                    Column {
                        id: content

                        x: page.columnX
                        width: page.columnWidth
                        spacing: 16

                        Grid {
                            columns: page.desktop && page.wide && root.state.hasEpisodes ? 2 : 1
                            columnSpacing: 24
                            rowSpacing: 24
                            width: parent.width

                            Column {
                                id: main

                                width: parent.columns === 2 ? parent.width - 360 - parent.columnSpacing : parent.width
                                spacing: 14

                                FreeHdWatchFrame {
                                    width: parent.width
                                    state: root.state
                                    desktop: page.desktop
                                    onPlay: root.state.play(root.router)
                                    onOpenBrowser: root.state.openInBrowser()
                                }

                                // Phone: where it plays from and reload; desktop: episodes, reload and servers.
                                Item {
                                    visible: !page.desktop
                                    x: 16
                                    width: parent.width - 32
                                    height: reloadPhone.height

                                    FreeHdText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "Phát từ " + FreeHdRules.sourceName
                                        font.pixelSize: 13
                                        color: KxTheme.textMuted
                                    }
                                    KxTextButton {
                                        id: reloadPhone
                                        objectName: "free-hd-reload"
                                        anchors.right: parent.right
                                        icon: KxIcons.refresh
                                        label: "Tải lại player"
                                        action: root.state.hasRequest ? () => root.state.reload() : null
                                    }
                                }
                                Row {
                                    x: page.desktop ? 0 : 16
                                    width: page.desktop ? implicitWidth : parent.width - 32
                                    spacing: 10

                                    KxOutlineButton {
                                        objectName: "free-hd-prev"
                                        width: page.desktop ? implicitWidth : (parent.width - 10) / 2
                                        opacity: root.state.prevKey !== null ? 1 : 0.4
                                        label: "‹ Tập trước"
                                        action: root.state.prevKey !== null ? () => root.goTo(root.state.prevKey) : null
                                    }
                                    KxPrimaryButton {
                                        objectName: "free-hd-next"
                                        width: page.desktop ? implicitWidth : (parent.width - 10) / 2
                                        opacity: root.state.nextKey !== null ? 1 : 0.4
                                        label: "Tập sau ›"
                                        action: root.state.nextKey !== null ? () => root.goTo(root.state.nextKey) : null
                                    }
                                    KxTextButton {
                                        objectName: "free-hd-reload"
                                        visible: page.desktop
                                        icon: KxIcons.refresh
                                        label: "Tải lại player"
                                        action: root.state.hasRequest ? () => root.state.reload() : null
                                    }
                                }
                                FreeHdServerChips {
                                    objectName: "free-hd-servers"
                                    visible: root.state.servers.length > 0
                                    x: page.desktop ? 0 : 16
                                    width: parent.width - 2 * x
                                    servers: root.state.servers
                                    current: root.state.currentServer
                                    onChosen: name => root.state.chooseServer(name)
                                }
                                FreeHdText {
                                    objectName: "free-hd-watch-caption"
                                    visible: page.desktop
                                    width: parent.width
                                    text: ["Phát từ " + FreeHdRules.sourceName, root.state.qualityLabel, root.state.currentServer]
                                          .filter(t => t !== "").join(" · ")
                                    font.pixelSize: 13
                                    color: KxTheme.textMuted
                                    elide: Text.ElideRight
                                }
                                FreeHdTap {
                                    objectName: "free-hd-app-banner"
                                    visible: root.state.appAlias !== ""
                                    x: page.desktop ? 0 : 16
                                    width: parent.width - 2 * x
                                    label: "Xem 4K, thuyết minh, tải về offline: ngay trong app"
                                    radius: 14
                                    action: () => root.openApp()

                                    contentItem: Rectangle {
                                        implicitHeight: 64
                                        radius: 14
                                        color: KxTheme.goldContainer
                                        border.color: KxTheme.goldBorder

                                        FreeHd4kMark {
                                            id: mark
                                            x: 12
                                            anchors.verticalCenter: parent.verticalCenter
                                            size: 40
                                            cornerRadius: 10
                                            fontSize: 14
                                        }
                                        FreeHdText {
                                            anchors.left: mark.right
                                            anchors.leftMargin: 12
                                            anchors.right: openLabel.left
                                            anchors.rightMargin: 12
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: "Xem 4K, thuyết minh, tải về offline: ngay trong app"
                                            font.pixelSize: 14
                                            font.weight: Font.DemiBold
                                            color: KxTheme.goldPale
                                            wrapMode: Text.Wrap
                                        }
                                        FreeHdText {
                                            id: openLabel
                                            anchors.right: parent.right
                                            anchors.rightMargin: 16
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: page.desktop ? "Mở trong app" : "›"
                                            font.pixelSize: page.desktop ? 14 : 22
                                            font.weight: Font.Bold
                                            color: KxTheme.gold
                                        }
                                    }
                                }
                            }

                            Item {
                                visible: root.state.hasEpisodes
                                width: parent.columns === 2 ? 360 : parent.width
                                height: episodes.height

                                FreeHdEpisodeSection {
                                    id: episodes

                                    objectName: "free-hd-watch-episodes"
                                    x: page.desktop ? 0 : 16
                                    width: parent.width - 2 * x
                                    desktop: page.desktop
                                    heading: page.desktop ? "Danh sách tập" : "Tập khác"
                                    aside: page.desktop ? root.state.countText : root.state.rangeHeading
                                    ranges: root.state.ranges
                                    rangeIndex: root.state.rangeIndex
                                    cells: root.state.cells
                                    onRangeChosen: index => root.state.chooseRange(index)
                                    onEpisodeChosen: key => root.goTo(key)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
