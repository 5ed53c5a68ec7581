import QtQuick
import QtQuick.Controls
import Tavirelo

// The free title page ("/hoat-hinh/:slug"): cover and facts, the description, the newest episode's button,
// the offer of the same film in the main catalogue, and the episodes by server in ranges of 50, each opening
// the watch page. The title loads again on every fetch (the skeleton shows meanwhile); a title whose episode
// list the source did not give keeps its facts and offers "Thử lại" in place of the episodes.
Rectangle {
    id: root

    property string slug
    property var routeState: ({})

    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    readonly property bool sectionEnabled: enabledWatch.hasValue && enabledWatch.value === true
    readonly property alias state: detailState

    function watch(key) {
        if (router)
            router.push(detailState.watchPath(key), null)
    }

    function back() {
        StoryPieces.freeHdBack(router, "/hoat-hinh")
    }

    function open4k(alias) {
        if (router)
            router.push(Routes.movie(alias), null)
    }

    objectName: "free-hd-detail-screen"
    color: KxTheme.background

    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: enabledWatch; provider: "freeHdEnabledProvider" }

    FreeHdDetailState {
        id: detailState

        slug: root.slug
        watchBase: Routes.freeHdWatch(root.slug)
    }

    LayoutSwitch {
        anchors.fill: parent
        phone: detailView
        desktop: detailView
        tv: tvView
    }

    Component {
        id: tvView

        TvFreeHdDetailView { page: root }
    }

    Component {
        id: detailView

        Item {
            id: page

            readonly property bool desktop: KxLayout.layout === "desktop"
            readonly property var title: root.state.title
            readonly property bool shown: root.sectionEnabled && title !== null

            // The back control above loading, failure and the hidden section.
            Column {
                visible: !page.shown
                anchors.fill: parent
                anchors.margins: page.desktop ? 32 : 12
                spacing: 16

                KxIconButton {
                    visible: !page.desktop
                    icon: KxIcons.back
                    label: "Quay lại"
                    size: 40
                    iconSize: 20
                    bg: KxTheme.surface
                    action: () => root.back()
                }
                FreeHdBackLink {
                    visible: page.desktop
                    action: () => root.back()
                }
                Item {
                    width: parent.width
                    height: parent.height - 60

                    FreeHdErrorView {
                        visible: !root.sectionEnabled || root.state.error !== null
                        anchors.centerIn: parent
                        width: Math.min(parent.width, 480)
                        layout: page.desktop ? "desktop" : "phone"
                        error: root.sectionEnabled ? root.state.error : { code: "HOAT_HINH_TAT" }
                        retryAction: () => root.state.retry()
                    }
                    Column {
                        // The skeleton, in the proportions of the loaded page.
                        objectName: "free-hd-detail-skeleton"
                        visible: root.sectionEnabled && root.state.loading
                        width: Math.min(parent.width, 1200)
                        spacing: 20

                        Row {
                            spacing: 20
                            KxSkeleton { width: page.desktop ? 220 : 104; height: width * 1.5 }
                            Column {
                                spacing: 12
                                KxSkeleton { width: 260; height: 28 }
                                KxSkeleton { width: 180; height: 16 }
                                KxSkeleton { width: 220; height: 16 }
                            }
                        }
                        KxSkeleton { width: 280; height: 44; radius: 22 }
                        KxSkeleton { width: parent.width; height: 120 }
                    }
                }
            }

            Flickable {
                id: scroll

                objectName: "free-hd-detail-scroll"
                visible: page.shown
                anchors.fill: parent
                contentHeight: body.height + 32
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: body

                    x: (scroll.width - width) / 2
                    width: page.desktop ? Math.min(1200, scroll.width - 64) : scroll.width
                    topPadding: page.desktop ? 24 : 0
                    spacing: 20

                    FreeHdBackLink {
                        visible: page.desktop
                        action: () => root.back()
                    }

                    // Phone header: the backdrop, back and badge, and the cover overlapping its lower edge.
                    Item {
                        visible: !page.desktop
                        width: parent.width
                        height: 220 + 70

                        FreeHdImage {
                            width: parent.width
                            height: 220
                            url: page.title ? (page.title.poster || page.title.thumb) : ""
                            caption: "ẢNH NỀN TỪ NGUỒN"
                            decodeWidth: width
                        }
                        KxIconButton {
                            x: 12
                            y: 12
                            icon: KxIcons.back
                            label: "Quay lại"
                            size: 40
                            iconSize: 20
                            bg: KxTheme.scrimSheet
                            action: () => root.back()
                        }
                        FreeHdFreeBadge {
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            y: 20
                        }
                        FreeHdImage {
                            id: phoneCover
                            x: 16
                            y: 150
                            width: 104
                            height: 156
                            radius: 10
                            url: page.title ? page.title.thumb : ""
                            caption: "ẢNH BÌA"
                            decodeWidth: 104
                        }
                        Column {
                            anchors.left: phoneCover.right
                            anchors.leftMargin: 14
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            y: 232
                            spacing: 4

                            FreeHdText {
                                width: parent.width
                                text: page.title ? page.title.name : ""
                                font.pixelSize: 20
                                font.weight: Font.ExtraBold
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            FreeHdText {
                                visible: text !== ""
                                width: parent.width
                                text: page.title ? page.title.originName : ""
                                font.pixelSize: 13
                                color: KxTheme.textMuted
                                elide: Text.ElideRight
                            }
                        }
                    }

                    Flow {
                        // Desktop title area: cover beside the information from 668 px, above it below.
                        x: page.desktop ? 0 : 16
                        width: parent.width - 2 * x
                        spacing: 28

                        FreeHdImage {
                            visible: page.desktop
                            width: 220
                            height: 330
                            radius: 14
                            url: page.title ? page.title.thumb : ""
                            caption: "ẢNH TỪ NGUỒN"
                            decodeWidth: 220
                        }
                        Column {
                            id: info

                            width: page.desktop && parent.width >= 668 ? parent.width - 220 - parent.spacing : parent.width
                            spacing: 14

                            Row {
                                visible: page.desktop
                                spacing: 12
                                FreeHdText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, info.width - 120)
                                    text: page.title ? page.title.name : ""
                                    font.pixelSize: 30
                                    font.weight: Font.ExtraBold
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.Heading
                                }
                                FreeHdFreeBadge { anchors.verticalCenter: parent.verticalCenter }
                            }
                            FreeHdText {
                                visible: page.desktop && text !== ""
                                text: page.title ? page.title.originName : ""
                                font.pixelSize: 15
                                color: KxTheme.textMuted
                            }
                            Flow {
                                objectName: "free-hd-facts"
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: page.title ? page.title.facts : []
                                    KxBadge { required property string modelData; text: modelData }
                                }
                            }
                            Flow {
                                visible: page.title && page.title.genres.length > 0
                                width: parent.width
                                spacing: 8
                                Repeater {
                                    model: page.title ? page.title.genres : []
                                    FreeHdPill { required property string modelData; text: modelData; pillHeight: 28; fontSize: 12 }
                                }
                            }
                            Column {
                                visible: page.title && page.title.description !== ""
                                width: Math.min(parent.width, 720)
                                spacing: 6

                                FreeHdText {
                                    id: description

                                    property bool expanded: false
                                    readonly property bool collapsible: !page.desktop && full.lineCount > 3

                                    objectName: "free-hd-description"
                                    width: parent.width
                                    text: page.title ? page.title.description : ""
                                    font.pixelSize: 14
                                    color: KxTheme.textSynopsis
                                    wrapMode: Text.Wrap
                                    maximumLineCount: collapsible && !expanded ? 3 : 100000
                                    elide: Text.ElideRight

                                    FreeHdText {
                                        // The whole text laid out at the same width, to count its lines.
                                        id: full
                                        visible: false
                                        width: parent.width
                                        text: parent.text
                                        font: parent.font
                                        wrapMode: Text.Wrap
                                    }
                                }
                                FreeHdTap {
                                    objectName: "free-hd-more"
                                    visible: description.collapsible
                                    label: description.expanded ? "Thu gọn" : "Xem thêm"
                                    radius: 4
                                    action: () => description.expanded = !description.expanded
                                    contentItem: FreeHdText {
                                        text: parent.label
                                        font.pixelSize: 13
                                        font.weight: Font.Bold
                                        color: KxTheme.gold
                                    }
                                }
                            }
                            Flow {
                                visible: root.state.newest !== null
                                width: parent.width
                                spacing: 10

                                KxPrimaryButton {
                                    objectName: "free-hd-newest"
                                    width: page.desktop ? implicitWidth : parent.width
                                    icon: KxIcons.play
                                    label: root.state.newest ? root.state.newest.label : ""
                                    action: () => root.watch(root.state.newest.key)
                                }
                                KxOutlineButton {
                                    objectName: "free-hd-first"
                                    visible: page.desktop && root.state.first !== null
                                    label: root.state.first ? root.state.first.label : ""
                                    action: () => root.watch(root.state.first.key)
                                }
                            }
                            Rectangle {
                                objectName: "free-hd-4k-offer"
                                visible: page.title && page.title.app4kAlias !== ""
                                width: Math.min(parent.width, page.desktop ? 720 : parent.width)
                                height: offer.height + 32
                                radius: 14
                                color: KxTheme.goldContainer
                                border.color: KxTheme.goldBorder

                                Column {
                                    id: offer
                                    x: 16
                                    y: 16
                                    width: parent.width - 32
                                    spacing: 12

                                    Row {
                                        spacing: 14
                                        FreeHd4kMark { size: page.desktop ? 48 : 44; cornerRadius: page.desktop ? 13 : 12; fontSize: page.desktop ? 17 : 16 }
                                        Column {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: offer.width - 62
                                            FreeHdText {
                                                width: parent.width
                                                text: "Có bản 4K, thuyết minh trong app"
                                                font.pixelSize: 15
                                                font.weight: Font.Bold
                                                color: KxTheme.goldPale
                                                wrapMode: Text.Wrap
                                            }
                                            FreeHdText {
                                                width: parent.width
                                                text: "Hình gốc 4K HDR, tải về xem không cần mạng."
                                                font.pixelSize: 13
                                                color: KxTheme.textMuted
                                                wrapMode: Text.Wrap
                                            }
                                        }
                                    }
                                    KxOutlineButton {
                                        objectName: "free-hd-open-4k"
                                        width: page.desktop ? implicitWidth : parent.width
                                        label: page.desktop ? "Mở phim này trong app" : "Mở phim này trong app ›"
                                        action: () => root.open4k(page.title.app4kAlias)
                                    }
                                }
                            }
                        }
                    }

                    // The episode section: servers, ranges and the cells of the shown range.
                    Column {
                        x: page.desktop ? 0 : 16
                        width: parent.width - 2 * x
                        spacing: 14

                        FreeHdServerChips {
                            objectName: "free-hd-detail-servers"
                            visible: root.state.servers.length >= 2
                            width: parent.width
                            servers: root.state.servers.length >= 2 ? root.state.servers : []
                            current: root.state.currentServer
                            onChosen: name => root.state.pickServer(name)
                        }
                        FreeHdEpisodeSection {
                            objectName: "free-hd-detail-episodes"
                            width: parent.width
                            desktop: page.desktop
                            columns: page.desktop ? Math.max(3, Math.min(20, Math.floor((width + 8) / 92))) : 5
                            heading: "Danh sách tập"
                            aside: root.state.countText
                            ranges: root.state.episodesError ? [] : root.state.ranges
                            rangeIndex: root.state.rangeIndex
                            cells: root.state.episodesError ? [] : root.state.cells
                            onRangeChosen: index => root.state.pickRange(index)
                            onEpisodeChosen: key => root.watch(key)
                        }
                        Rectangle {
                            objectName: "free-hd-episodes-note"
                            visible: root.state.episodesError || root.state.cells.length === 0
                            width: parent.width
                            height: 64
                            radius: 12
                            color: KxTheme.surface
                            border.color: KxTheme.border

                            FreeHdText {
                                objectName: "free-hd-episodes-note-text"
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 32 - (noteRetry.visible ? noteRetry.width + 12 : 0)
                                text: root.state.episodesError ? "Chưa lấy được danh sách tập từ nguồn." : "Phim chưa có tập xem được."
                                font.pixelSize: 14
                                color: KxTheme.textSoft
                                wrapMode: Text.Wrap
                            }
                            KxOutlineButton {
                                id: noteRetry
                                objectName: "free-hd-episodes-retry"
                                visible: root.state.episodesError
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                label: "Thử lại"
                                action: () => root.state.retry()
                            }
                        }
                        FreeHdText {
                            width: parent.width
                            text: "Tập nào nguồn không lấy được thì ẩn riêng tập đó."
                            font.pixelSize: 12
                            color: KxTheme.textFaint
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
