import QtQuick
import Tavirelo

// A loaded title on the TV layout: at the left its picture, name, tags, description, the watch and
// favourite buttons, the latest episode and the hint; at the right the range tabs (with more than one
// range), the episodes of the shown range and the image strip. The arrows move focus to the nearest item in
// their direction; moving onto a range tab shows that range. Downloads show only as badges, to VIP viewers
// while the offline switch is on.
FocusScope {
    id: root

    required property var viewData
    required property var actions

    readonly property bool hasTarget: viewData.watchTarget !== null
    readonly property bool badges: viewData.vip && viewData.offlineEnabled

    // The focusable item nearest to the focused one in the key's direction, among those of this page.
    function nearestInDirection(from, key) {
        const origin = from.mapToItem(null, 0, 0, from.width, from.height)
        const ox = origin.x + origin.width / 2
        const oy = origin.y + origin.height / 2
        let best = null
        let bestScore = Infinity
        for (let item = from.nextItemInFocusChain(true); item && item !== from; item = item.nextItemInFocusChain(true)) {
            if (!item.visible || !item.enabled)
                continue
            let inside = false
            for (let p = item.parent; p; p = p.parent) {
                if (p === root) {
                    inside = true
                    break
                }
            }
            if (!inside)
                continue
            const r = item.mapToItem(null, 0, 0, item.width, item.height)
            const cx = r.x + r.width / 2
            const cy = r.y + r.height / 2
            let along = 0
            let across = 0
            if (key === Qt.Key_Right) { along = r.x - (origin.x + origin.width); across = Math.abs(cy - oy) }
            else if (key === Qt.Key_Left) { along = origin.x - (r.x + r.width); across = Math.abs(cy - oy) }
            else if (key === Qt.Key_Down) { along = r.y - (origin.y + origin.height); across = Math.abs(cx - ox) }
            else { along = origin.y - (r.y + r.height); across = Math.abs(cx - ox) }
            if (along < -1)
                continue
            const score = Math.max(0, along) + 2 * across
            if (score < bestScore) {
                bestScore = score
                best = item
            }
        }
        return best
    }

    // Scrolls a sideways list just enough to show the item with its ring (the list is 8 wider on each side).
    function revealAcross(list, item) {
        const left = item.mapToItem(list.contentItem, 0, 0).x - 8
        const right = left + item.width + 16
        if (left < list.contentX)
            list.contentX = Math.max(0, left)
        else if (right > list.contentX + list.width)
            list.contentX = Math.min(list.contentWidth - list.width, right - list.width)
    }

    objectName: "tv-movie-content"
    focus: true

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right && event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
            return
        const from = root.Window.activeFocusItem
        const next = from ? nearestInDirection(from, event.key) : null
        if (next) {
            next.forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        } else if (event.key === Qt.Key_Left) {
            event.accepted = KxTvSidebars.focusSelected()
        } else {
            event.accepted = true
        }
    }

    // The info column.
    Item {
        id: info

        x: 48
        y: 48
        width: 420
        height: root.height - 96

        Column {
            width: parent.width
            spacing: 12

            KxRoundedClip {
                width: 420
                height: 236
                radius: 16

                KxNetworkImage {
                    objectName: "tv-movie-picture"
                    anchors.fill: parent
                    source: root.viewData.banner || root.viewData.poster || ""
                    displayWidth: 420
                }
            }
            KxText {
                objectName: "tv-movie-title"
                width: parent.width
                text: root.viewData.title
                textStyle: KxTextStyle { size: 30; weight: 800; color: KxTheme.textPrimary }
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: root.viewData.tvTags

                    KxBadge {
                        required property var modelData
                        objectName: "tv-movie-tag"
                        text: modelData.text
                        tone: modelData.accent ? KxBadgeTone.gold : KxBadgeTone.high
                        size: KxBadgeSize.tagTv
                    }
                }
            }
            KxText {
                objectName: "tv-movie-description"
                visible: text !== ""
                width: parent.width
                text: (root.viewData.description || "").trim()
                textStyle: KxTextStyles.synopsis
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }

        Column {
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 12

            Row {
                spacing: 12

                KxTvButton {
                    objectName: "tv-movie-watch"
                    visible: root.hasTarget
                    icon: KxIcons.play
                    label: root.hasTarget ? root.viewData.watchTarget.label : ""
                    autofocus: root.hasTarget
                    action: root.hasTarget ? () => root.actions.watchEpisode(root.viewData.watchTarget.episodeId) : null
                }
                KxTvButton {
                    objectName: "tv-movie-favorite"
                    icon: root.viewData.favorite ? KxIcons.heartFilled : KxIcons.heart
                    semanticLabel: root.viewData.favorite ? "Bỏ yêu thích" : "Thêm vào yêu thích"
                    autofocus: !root.hasTarget
                    action: () => root.actions.toggleFavorite()
                }
            }
            KxTvButton {
                objectName: "tv-movie-latest"
                visible: root.hasTarget && root.viewData.latestEpisode !== null
                icon: KxIcons.play
                label: root.viewData.latestEpisode ? root.viewData.latestEpisode.label : ""
                action: root.viewData.latestEpisode ? () => root.actions.watchEpisode(root.viewData.latestEpisode.episodeId) : null
            }
            KxText {
                objectName: "tv-movie-hint"
                visible: text !== ""
                width: parent.width
                text: root.viewData.tvHint
                textStyle: KxTextStyle { size: 15; weight: 600; color: KxTheme.gold }
                wrapMode: Text.Wrap
            }
        }
    }

    // The ranges, episodes and images.
    Item {
        id: side

        x: info.x + info.width + 48
        y: 48
        width: root.width - x - 48
        height: root.height - 96

        // Lays its content out 8 larger on every side, unclipped, so the rings of the outermost items stay
        // whole while the items line up with the box.
        component RingSafe: Item {
            default property alias content: inner.data
            Item {
                id: inner
                x: -8
                y: -8
                width: parent.width + 16
                height: parent.height + 16
            }
        }

        RingSafe {
            id: tabs

            visible: root.viewData.ranges.length > 1
            width: parent.width
            height: visible ? 44 : 0

            Flickable {
                id: tabList

                anchors.fill: parent
                contentWidth: tabRow.width + 16
                flickableDirection: Flickable.HorizontalFlick
                interactive: false
                clip: true

                Row {
                    id: tabRow

                    x: 8
                    y: 8
                    spacing: 10

                    Repeater {
                        model: root.viewData.ranges

                        KxTvFocusable {
                            id: tab

                            required property var modelData
                            required property int index
                            readonly property bool selected: index === root.viewData.rangeIndex

                            objectName: "tv-range-" + index
                            height: 44
                            padding: 0
                            radius: 12
                            semanticLabel: modelData.label
                            Accessible.selected: selected
                            action: () => root.actions.selectRange(tab.index)
                            onFocusedChanged: if (focused) {
                                root.revealAcross(tabList, tab)
                                if (!selected)
                                    root.actions.selectRange(index)
                            }

                            contentItem: Rectangle {
                                implicitWidth: tabText.implicitWidth + 36
                                radius: 12
                                color: tab.selected ? KxTheme.textPrimary : KxTheme.surfaceHigh

                                KxText {
                                    id: tabText
                                    anchors.centerIn: parent
                                    text: tab.modelData.label
                                    textStyle: KxTextStyle { size: 16; weight: 700; color: tab.selected ? KxTheme.background : KxTheme.textPrimary }
                                }
                            }
                        }
                    }
                }
            }
        }

        RingSafe {
            id: episodesArea

            y: tabs.height + (tabs.visible ? 18 : 0)
            width: parent.width
            height: parent.height - y - (strip.visible ? strip.height + 18 : 0)

            KxText {
                objectName: "tv-movie-no-episodes"
                visible: !root.viewData.hasEpisodes
                anchors.centerIn: parent
                text: "Phim chưa có tập"
                textStyle: KxTextStyle { size: 20; weight: 600; color: KxTheme.textMuted }
            }
            Loader {
                anchors.fill: parent
                active: root.viewData.hasEpisodes
                sourceComponent: TvEpisodeGrid {
                    entries: root.viewData.visibleEntries
                    movieId: root.viewData.movieId
                    badges: root.badges
                    onPlay: episodeId => root.actions.watchEpisode(episodeId)
                }
            }
        }

        RingSafe {
            id: strip

            anchors.bottom: parent.bottom
            visible: root.viewData.images.length > 0
            width: parent.width
            height: visible ? 134 : 0

            Item {
                x: 8
                width: parent.width - 16
                height: 26

                KxText {
                    objectName: "tv-gallery-heading"
                    text: "Thư viện ảnh · " + root.viewData.images.length + " ảnh"
                    textStyle: KxTextStyle { size: 18; weight: 700 }
                }
                KxText {
                    anchors.right: parent.right
                    width: Math.min(implicitWidth, parent.width / 2)
                    text: "Chọn một ảnh rồi bấm OK để xem lớn"
                    textStyle: KxTextStyle { size: 14; color: KxTheme.textMuted }
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Flickable {
                id: thumbs

                y: 26
                width: parent.width
                height: 116
                contentWidth: thumbRow.width + 16
                flickableDirection: Flickable.HorizontalFlick
                interactive: false
                clip: true
                Accessible.role: Accessible.List
                Accessible.name: "Thư viện ảnh"

                Row {
                    id: thumbRow

                    x: 8
                    y: 8
                    spacing: 12

                    Repeater {
                        model: root.viewData.images

                        KxTvFocusable {
                            id: thumb

                            required property var modelData
                            required property int index

                            objectName: "tv-thumb-" + index
                            width: modelData.kind === "poster" ? 67 : modelData.kind === "banner" ? 178 : 150
                            height: 100
                            padding: 0
                            radius: 10
                            semanticLabel: "Xem ảnh " + (index + 1) + "/" + root.viewData.images.length
                            action: () => root.actions.openImage(thumb.index)
                            onFocusedChanged: if (focused) root.revealAcross(thumbs, thumb)

                            contentItem: KxRoundedClip {
                                radius: 10

                                KxNetworkImage {
                                    anchors.fill: parent
                                    source: thumb.modelData.url
                                    displayWidth: thumb.width
                                }
                                KxBadge {
                                    x: 6
                                    y: 6
                                    visible: thumb.modelData.kind !== "other"
                                    text: thumb.modelData.kind === "poster" ? "Poster" : "Banner"
                                    tone: KxBadgeTone.gold
                                    size: KxBadgeSize.poster
                                }
                                KxBadge {
                                    x: 6
                                    y: parent.height - height - 6
                                    text: String(thumb.index + 1)
                                    tone: KxBadgeTone.scrim
                                    size: KxBadgeSize.poster
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
