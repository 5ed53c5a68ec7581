import QtQuick
import QtQuick.Controls
import Tavirelo

// The free title on the TV layout: at the left the backdrop, name, facts, genres, description, the newest
// episode's button (focused first) and the 4K offer; at the right the episode column: the servers that have
// episodes, the ranges of 50 from two on, and the grid of the shown range, whose tiles open the TV watch
// page. Right from the left column goes to the episodes, left from their first column back.
FocusScope {
    id: root

    required property Item page

    readonly property var title: titleState.title

    function openEpisode(key) {
        if (root.page.router)
            root.page.router.push(titleState.watchPath(key), null)
    }

    function focusEpisodes() {
        if (serverRow.visible)
            KxFocus.placeInitialFocus(serverChips)
        else if (rangeRow.visible)
            KxFocus.placeInitialFocus(rangeChips)
        else if (grid.visible)
            grid.forceActiveFocus()
    }

    objectName: "tv-free-hd-detail"

    TvFreeHdDetailState {
        id: titleState

        slug: root.page.slug
        watchBase: Routes.freeHdWatch(root.page.slug)
    }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    // The skeleton while the title loads.
    Row {
        objectName: "tv-free-hd-detail-skeleton"
        visible: titleState.loading
        x: 48
        y: 40
        spacing: 48

        Column {
            width: 440
            spacing: 12

            KxSkeleton { width: 440; height: 190; radius: 18 }
            KxSkeleton { width: 300; height: 34; radius: 8 }
            KxSkeleton { width: 360; height: 18; radius: 6 }
            KxSkeleton { width: 440; height: 56; radius: 14 }
        }
        Grid {
            id: episodeSkeleton

            readonly property real cell: (root.width - 96 - 488 - 5 * 14) / 6

            columns: 6
            spacing: 14

            Repeater {
                model: 18

                KxSkeleton { width: episodeSkeleton.cell; height: episodeSkeleton.cell / 1.4; radius: 12 }
            }
        }
    }

    TvErrorState {
        visible: !titleState.loading && titleState.error !== null
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 640)
        network: titleState.error?.isNetwork === true
        detail: titleState.error?.code !== undefined ? titleState.error.message : ""
        retryAction: () => titleState.retry()
    }

    Row {
        id: content

        visible: root.title !== null
        x: 48
        y: 40
        width: parent.width - 96
        height: parent.height - 80
        spacing: 48

        // Its first control takes the focus once the title is known.
        TvInitialFocus {
            id: leftColumn

            key: root.title !== null ? "title" : "none"
            width: 440
            height: parent.height
            Keys.onRightPressed: event => { root.focusEpisodes(); event.accepted = true }

            Flickable {
                anchors.fill: parent
                contentHeight: facts.height + 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: facts

                    x: 4
                    y: 4
                    width: parent.width - 8
                    spacing: 0

                    FreeHdImage {
                        width: parent.width
                        height: 190
                        radius: 18
                        url: root.title?.image ?? ""
                        decodeWidth: 880
                    }
                    Item { width: 1; height: 12 }
                    Row {
                        width: parent.width
                        spacing: 12

                        FreeHdText {
                            objectName: "tv-free-hd-name"
                            width: Math.min(implicitWidth, parent.width - badge.width - 12)
                            text: root.title?.name ?? ""
                            font.pixelSize: 28
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        TvFhFreeBadge { id: badge; badgeHeight: 28; fontSize: 14 }
                    }
                    Item { width: 1; height: 6 }
                    FreeHdText {
                        width: parent.width
                        text: root.title?.meta ?? ""
                        font.pixelSize: 14
                        color: KxTheme.textMuted
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 12 }
                    Flow {
                        width: parent.width
                        spacing: 8

                        Repeater {
                            model: root.title?.genres ?? []

                            Rectangle {
                                required property string modelData

                                width: genre.implicitWidth + 20
                                height: genre.implicitHeight + 8
                                radius: 7
                                color: KxTheme.surfaceHigh

                                FreeHdText {
                                    id: genre

                                    anchors.centerIn: parent
                                    text: modelData
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: KxTheme.textSoft
                                }
                            }
                        }
                    }
                    Item { width: 1; height: (root.title?.description ?? "") !== "" ? 12 : 0 }
                    FreeHdText {
                        visible: text !== ""
                        width: parent.width
                        text: root.title?.description ?? ""
                        font.pixelSize: 15
                        lineHeight: 1.5
                        color: KxTheme.textSynopsis
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: titleState.newest !== null ? 16 : 0 }
                    KxTvFocusable {
                        id: newestButton

                        objectName: "tv-free-hd-newest"
                        visible: titleState.newest !== null
                        height: 56
                        radius: 14
                        focusScale: 1.02
                        semanticLabel: "Xem tập mới nhất"
                        leftPadding: 26
                        rightPadding: 26
                        action: () => root.openEpisode(titleState.newest.key)
                        Keys.onDownPressed: event => { if (app4k.visible) app4k.forceActiveFocus(); event.accepted = true }

                        background: Rectangle { radius: 14; color: KxTheme.textPrimary }
                        contentItem: Row {
                            spacing: 10

                            TvFhIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                path: "M7 4l13 8-13 8z"
                                size: 18
                                colour: KxTheme.textOnGold
                                filled: true
                            }
                            FreeHdText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: titleState.newest?.label ?? ""
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                color: KxTheme.textOnGold
                                maximumLineCount: 1
                            }
                        }
                    }
                    Item { width: 1; height: app4k.visible ? 16 : 0 }
                    TvFhApp4kCard {
                        id: app4k

                        visible: (root.title?.app4kAlias ?? "") !== ""
                        width: parent.width
                        action: () => { if (root.page.router) root.page.router.push(Routes.movie(root.title.app4kAlias), null) }
                        Keys.onUpPressed: event => { if (newestButton.visible) newestButton.forceActiveFocus(); event.accepted = true }
                    }
                }
            }
        }

        FocusScope {
            id: episodes

            width: parent.width - 440 - 48
            height: parent.height
            Keys.onLeftPressed: event => { KxFocus.placeInitialFocus(leftColumn); event.accepted = true }

            Row {
                id: heading

                spacing: 14

                FreeHdText {
                    text: "Danh sách tập"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    anchors.baseline: count.baseline
                }
                FreeHdText {
                    id: count

                    objectName: "tv-free-hd-count"
                    text: titleState.countText
                    font.pixelSize: 15
                    color: KxTheme.textFaint
                }
            }

            Column {
                anchors { top: heading.bottom; topMargin: 16; left: parent.left; right: parent.right; bottom: parent.bottom }
                spacing: 12
                visible: titleState.tiles.length > 0

                FocusScope {
                    id: serverRow

                    objectName: "tv-free-hd-servers"
                    visible: titleState.servers.length >= 2
                    width: parent.width
                    height: visible ? 52 : 0
                    Keys.onRightPressed: event => { event.accepted = KxFocus.stepFocusWithin(serverChips, true) }
                    Keys.onLeftPressed: event => { event.accepted = KxFocus.stepFocusWithin(serverChips, false) }
                    Keys.onDownPressed: event => {
                        if (rangeRow.visible) KxFocus.placeInitialFocus(rangeChips)
                        else grid.forceActiveFocus()
                        event.accepted = true
                    }

                    Flickable {
                        anchors.fill: parent
                        contentWidth: serverChips.width + 8
                        clip: true

                        Row {
                            id: serverChips

                            x: 4
                            y: 4
                            spacing: 10

                            FreeHdText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Máy chủ"
                                color: KxTheme.textMuted
                                font.pixelSize: 15
                            }
                            Repeater {
                                model: titleState.servers

                                TvFhChip {
                                    required property string modelData
                                    required property int index

                                    objectName: "tv-free-hd-server-" + modelData
                                    label: modelData
                                    selected: titleState.serverIndex === index
                                    action: () => titleState.chooseServer(index)
                                }
                            }
                        }
                    }
                }

                FocusScope {
                    id: rangeRow

                    objectName: "tv-free-hd-ranges"
                    visible: titleState.ranges.length >= 2
                    width: parent.width
                    height: visible ? 52 : 0
                    Keys.onRightPressed: event => { event.accepted = KxFocus.stepFocusWithin(rangeChips, true) }
                    Keys.onLeftPressed: event => { event.accepted = KxFocus.stepFocusWithin(rangeChips, false) }
                    Keys.onUpPressed: event => { if (serverRow.visible) KxFocus.placeInitialFocus(serverChips); event.accepted = true }
                    Keys.onDownPressed: event => { grid.forceActiveFocus(); event.accepted = true }

                    Flickable {
                        anchors.fill: parent
                        contentWidth: rangeChips.width + 8
                        clip: true

                        Row {
                            id: rangeChips

                            x: 4
                            y: 4
                            spacing: 10

                            Repeater {
                                model: titleState.ranges

                                TvFhChip {
                                    required property string modelData
                                    required property int index

                                    objectName: "tv-free-hd-range-" + index
                                    label: modelData
                                    selected: titleState.rangeIndex === index
                                    sidePadding: 16
                                    fontSize: 15
                                    selectedFill: KxTheme.textPrimary
                                    selectedText: KxTheme.textOnGold
                                    action: () => titleState.chooseRange(index)
                                }
                            }
                        }
                    }
                }

                GridView {
                    id: grid

                    objectName: "tv-free-hd-episodes"
                    width: parent.width
                    height: parent.height - (serverRow.visible ? 64 : 0) - (rangeRow.visible ? 64 : 0) - 12 - hint.height
                    leftMargin: 4
                    topMargin: 4
                    rightMargin: 4 - 14
                    cellWidth: (width - 8 + 14) / 6 - 0.01
                    cellHeight: 60 + 14
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: titleState.tiles
                    // Up from the first row goes to the chips; from the others the grid moves.
                    Keys.onUpPressed: event => {
                        event.accepted = currentIndex < 6
                        if (!event.accepted)
                            return
                        if (rangeRow.visible) KxFocus.placeInitialFocus(rangeChips)
                        else if (serverRow.visible) KxFocus.placeInitialFocus(serverChips)
                    }

                    delegate: FocusScope {
                        id: tileCell

                        required property int index
                        required property var modelData

                        width: grid.cellWidth
                        height: grid.cellHeight

                        KxTvFocusable {
                            objectName: "tv-free-hd-episode-" + tileCell.modelData.key
                            width: grid.cellWidth - 14
                            height: 60
                            focus: true
                            radius: 12
                            focusScale: 1.04
                            semanticLabel: tileCell.modelData.label
                            action: () => root.openEpisode(tileCell.modelData.key)
                            onActiveFocusChanged: if (activeFocus) grid.currentIndex = tileCell.index

                            background: Rectangle {
                                radius: 12
                                color: tileCell.modelData.newest ? KxTheme.gold : KxTheme.surfaceHigh
                            }
                            contentItem: FreeHdText {
                                text: tileCell.modelData.name
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: tileCell.modelData.newest ? KxTheme.textOnGold : KxTheme.textSoft
                            }
                        }
                    }
                }

                FreeHdText {
                    id: hint

                    text: "Tập mới nhất ở cuối · bấm OK để xem tập đang chọn"
                    font.pixelSize: 14
                    color: KxTheme.textFaint
                }
            }

            TvErrorState {
                visible: root.title !== null && titleState.tiles.length === 0 && titleState.episodesError
                anchors.centerIn: parent
                width: Math.min(parent.width, 560)
                retryAction: () => titleState.retry()
            }
            FreeHdText {
                objectName: "tv-free-hd-no-episodes"
                visible: root.title !== null && titleState.tiles.length === 0 && !titleState.episodesError
                anchors.centerIn: parent
                text: "Chưa có tập nào."
                font.pixelSize: 18
                color: KxTheme.textMuted
            }
        }
    }
}
