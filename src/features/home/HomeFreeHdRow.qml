import QtQuick
import Tavirelo

// "Hoạt hình Full HD": the free catalogue's first cards with the "Miễn phí" badge; nothing while the
// catalogue is switched off, after a failure, or without cards.
Column {
    id: root

    property var push: null

    readonly property bool enabledHere: enabledWatch.hasValue && enabledWatch.value
    readonly property bool loading: cards.loading && !cards.hasValue
    readonly property var entries: cards.hasValue ? cards.value : []
    readonly property bool shown: enabledHere && (loading || entries.length > 0)

    objectName: "row-free-hd"
    visible: shown
    height: shown ? implicitHeight : 0

    Watch { id: enabledWatch; provider: "homeFreeHdEnabledProvider" }
    Watch { id: cards; provider: "homeFreeHdProvider" }

    Item { width: 1; height: 22 }
    KxMovieRow {
        width: parent.width
        layout: "phone"
        title: "Hoạt hình Full HD"
        badge: Component { KxBadge { text: "Miễn phí"; tone: KxBadgeTone.free; size: KxBadgeSize.pill } }
        actionLabel: "Xem tất cả"
        action: () => root.push("/hoat-hinh")
        loading: root.loading
        skeletonWidth: KxPosterSize.mini.width
        count: root.entries.length
        delegate: KxPosterCard {
            required property int index
            readonly property var entry: root.entries[index]

            objectName: "free-hd-" + entry.slug
            size: KxPosterSize.mini
            title: entry.title
            imageUrl: entry.image
            bottomBadge: entry.badge
            action: () => root.push(Routes.freeHdDetail(entry.slug))
        }
    }
}
