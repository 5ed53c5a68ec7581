import QtQuick
import Tavirelo

// The free list on the TV layout: the title with its badge and the box that opens the app's search, then
// the whole catalogue as a grid of 16:9 cards walked by the remote. Building one of the last 8 cards asks for
// the next page; a failed page leaves the cards without a word and is asked again as such a card is built
// again. Up from the first row goes to the search box.
FocusScope {
    id: root

    required property Item page

    readonly property bool hasMore: list.limit > 0 && list.page * list.limit < list.total

    function loadNext() {
        list.loadMore()
    }

    objectName: "tv-free-hd-list"

    Watch { id: listWatch; provider: "freeHdListProvider"; arg: FreeHdRules.query("", false) }
    PagedListModel { id: list; objectName: "tv-free-hd-results"; notifier: listWatch.notifier }

    Rectangle {
        anchors.fill: parent
        color: KxTheme.background
    }

    Item {
        id: header

        x: 48
        y: 34
        width: parent.width - 96
        height: 48

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            FreeHdText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Hoạt hình Full HD"
                font.pixelSize: 30
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            TvFhFreeBadge {
                anchors.verticalCenter: parent.verticalCenter
                badgeHeight: 32
                fontSize: 15
            }
        }

        KxTvFocusable {
            id: searchBox

            objectName: "tv-free-hd-search"
            anchors.right: parent.right
            width: 300
            height: 48
            radius: 12
            focusScale: 1.02
            semanticLabel: "Tìm phim hoạt hình"
            action: () => { if (root.page.router) root.page.router.push("/tim-kiem", null) }
            Keys.onDownPressed: event => { if (grid.count > 0) grid.forceActiveFocus(); event.accepted = true }

            background: Rectangle {
                radius: 12
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
            }
            contentItem: Row {
                leftPadding: 16
                spacing: 10

                TvFhIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    path: "M11 4a7 7 0 1 0 0 14 7 7 0 0 0 0-14zM20 20l-4-4"
                    size: 20
                    colour: KxTheme.textMuted
                }
                FreeHdText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Tìm phim hoạt hình"
                    font.pixelSize: 16
                    color: KxTheme.textMuted
                }
            }
        }
    }

    TvInitialFocus {
        id: results

        key: grid.count > 0 ? "cards" : "none"
        anchors { top: header.bottom; topMargin: 16; left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: 48; rightMargin: 48 }

        readonly property real pictureWidth: (width - 12 - 60) / 4
        readonly property real cellHeight: pictureWidth * 9 / 16 + 8 + 22 + 4 + 18

        Grid {
            objectName: "tv-free-hd-skeleton"
            visible: list.count === 0 && list.error === "" && !list.isEmpty
            x: 6
            y: 6
            columns: 4
            columnSpacing: 20
            rowSpacing: 22

            Repeater {
                model: 8

                KxSkeleton {
                    width: results.pictureWidth
                    height: results.pictureWidth * 9 / 16
                    radius: 14
                }
            }
        }

        TvErrorState {
            visible: list.count === 0 && !list.loading && list.error !== ""
            anchors.centerIn: parent
            width: Math.min(parent.width, 640)
            network: list.networkError
            detail: list.errorMessage
            retryAction: () => list.retry()
        }

        KxEmptyState {
            objectName: "tv-free-hd-empty"
            visible: list.count === 0 && !list.loading && list.error === "" && list.isEmpty
            anchors.centerIn: parent
            width: Math.min(parent.width, 640)
            layout: "tv"
            title: "Chưa có phim"
            detail: "Thử chọn tab hoặc quốc gia khác."
        }

        GridView {
            id: grid

            objectName: "tv-free-hd-grid"
            anchors.fill: parent
            visible: count > 0
            leftMargin: 6
            topMargin: 6
            bottomMargin: 6
            rightMargin: 6 - 20
            cellWidth: (width - 12 + 20) / 4 - 0.01
            cellHeight: results.cellHeight + 22
            clip: true
            focus: true
            cacheBuffer: 0
            boundsBehavior: Flickable.StopAtBounds
            model: list
            Keys.onUpPressed: event => {
                event.accepted = currentIndex < 4
                if (event.accepted)
                    searchBox.forceActiveFocus()
            }

            delegate: FocusScope {
                id: cell

                required property int index
                required property var model

                width: grid.cellWidth
                height: grid.cellHeight
                Component.onCompleted: {
                    if (root.hasMore && index >= grid.count - 8)
                        Qt.callLater(root.loadNext)
                }

                KxTvFocusable {
                    id: card

                    readonly property var item: cell.model.item
                    readonly property string picture: item ? (item.poster || item.thumb) : ""
                    readonly property string tag: item ? FreeHdRules.cardEpisodeTag(item) : ""

                    objectName: "tv-free-hd-card-" + (item ? item.slug : "")
                    width: results.pictureWidth
                    height: results.cellHeight
                    focus: true
                    radius: 14
                    showRing: false
                    semanticLabel: item ? item.name : ""
                    action: () => { if (root.page.router && item) root.page.router.push(Routes.freeHdDetail(item.slug), null) }
                    onActiveFocusChanged: if (activeFocus) grid.currentIndex = cell.index

                    contentItem: Column {
                        spacing: 0

                        Item {
                            width: card.width
                            height: card.height - 8 - 22 - 4 - 18

                            Rectangle {
                                anchors.fill: parent
                                radius: 12
                                color: FreeHdPillTone.placeholderColours[((cell.index % 6) + 6) % 6]
                            }
                            FreeHdImage {
                                visible: card.picture !== ""
                                anchors.fill: parent
                                radius: 12
                                url: card.picture
                                decodeWidth: 480
                            }
                            Rectangle {
                                visible: card.tag !== ""
                                x: 8
                                y: 8
                                width: tagText.implicitWidth + 16
                                height: tagText.implicitHeight + 6
                                radius: 6
                                color: "#b3000000"

                                FreeHdText {
                                    id: tagText

                                    anchors.centerIn: parent
                                    text: card.tag
                                    font.pixelSize: 13
                                    font.weight: Font.Bold
                                    color: "white"
                                }
                            }
                            Rectangle {
                                visible: card.item !== null && card.item.done
                                anchors { top: parent.top; right: parent.right; margins: 8 }
                                width: doneText.implicitWidth + 16
                                height: doneText.implicitHeight + 6
                                radius: 6
                                color: KxTheme.greenFill
                                border.width: 1
                                border.color: KxTheme.greenBorder

                                FreeHdText {
                                    id: doneText

                                    anchors.centerIn: parent
                                    text: "Hoàn tất"
                                    font.pixelSize: 12
                                    font.weight: Font.Bold
                                    color: KxTheme.greenText
                                }
                            }
                            Rectangle {
                                visible: card.item !== null && card.item.hasApp4k
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
                                height: app4kText.implicitHeight + 8
                                radius: 8
                                color: KxTheme.gold

                                FreeHdText {
                                    id: app4kText

                                    x: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Có bản 4K trong app"
                                    font.pixelSize: 13
                                    font.weight: Font.ExtraBold
                                    color: KxTheme.textOnGold
                                }
                            }
                            Rectangle {
                                objectName: "tv-free-hd-card-ring"
                                visible: card.focused
                                anchors.fill: parent
                                anchors.margins: -4
                                radius: 16
                                color: "transparent"
                                border.width: 4
                                border.color: KxTheme.gold
                            }
                        }
                        Item { width: 1; height: 8 }
                        FreeHdText {
                            width: card.width
                            height: 22
                            text: card.item ? card.item.name : ""
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Item { width: 1; height: 4 }
                        FreeHdText {
                            width: card.width
                            height: 18
                            text: card.item ? FreeHdRules.cardMeta(card.item) : ""
                            font.pixelSize: 13
                            color: KxTheme.textMuted
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }

            footer: Row {
                spacing: 20
                height: list.loadingMore ? grid.cellHeight : 0

                Repeater {
                    model: list.loadingMore ? 4 : 0

                    KxSkeleton {
                        objectName: "tv-free-hd-placeholder"
                        width: results.pictureWidth
                        height: results.pictureWidth * 9 / 16
                        radius: 14
                    }
                }
            }
        }
    }
}
