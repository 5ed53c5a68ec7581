import QtQuick
import Tavirelo

// One row of a TV page, moved through by the remote inside a TvFocusRegion: Left and Right step between its
// items (Left at the first one goes to the side menu, no wrapping at the last), Up and Down ask the region
// for the row above or below. The row remembers its focused index for the whole run under `memoryKey`, so
// focus that enters it lands on the remembered item. A scrolling row is a fixed-height strip of boxes
// `itemExtent` wide that keeps the focused item 48 clear of its edges; a plain row lays its items out at
// their own widths.
//
// The delegate's root is the item that takes focus (a KxTvFocusable, KxTvButton or card) and declares
// `property int index`, which the row sets.
FocusScope {
    id: root

    property int count: 0
    property Component delegate: null
    property real itemExtent: 0
    property real rowHeight: 0
    property real spacing: 0
    property real leftPadding: 0
    property real rightPadding: 0
    property real topPadding: 0
    property real bottomPadding: 0
    property bool scrollable: true
    // Qt.AlignTop, Qt.AlignBottom or Qt.AlignVCenter: where an item sits in its box.
    property int alignment: Qt.AlignVCenter
    // Rows run top to bottom by it.
    property real order: 0
    property string memoryKey
    // An element around the row to bring into view whole instead of the row itself, when it fits.
    property Item revealTarget: null

    property int lastIndex: TvFocusMemory.indexOf(memoryKey) ?? 0
    property int pendingIndex: -1
    property bool inside: false
    property bool mounted: false
    property Item region: null
    readonly property bool hasItems: count > 0
    readonly property int focusedIndex: Math.max(0, Math.min(lastIndex, count - 1))
    readonly property alias scrollAnimation: scrollAnimation
    readonly property Flickable list: scrollable ? strip.item : null
    property int deferredIndex: -1
    property Repeater repeater: null

    // The focusable item at the index, or null while it is not built.
    function nodeFor(index) {
        const slot = repeater ? repeater.itemAt(index) : null
        return slot ? slot.node : null
    }

    function focusSection() {
        if (!hasItems)
            return false
        focusIndex(focusedIndex)
        return true
    }

    function focusIndex(index) {
        if (!hasItems)
            return
        const target = Math.max(0, Math.min(index, count - 1))
        pendingIndex = target
        const jumped = scrollToIndex(target)
        const node = nodeFor(target)
        if (jumped || !node) {
            deferredIndex = target
            Qt.callLater(focusDeferred)
        } else {
            node.forceActiveFocus(Qt.OtherFocusReason)
        }
    }
    function focusDeferred() {
        const node = mounted && deferredIndex >= 0 ? nodeFor(deferredIndex) : null
        deferredIndex = -1
        if (node)
            node.forceActiveFocus(Qt.OtherFocusReason)
    }

    // True when the row jumped without animation because the item is not built yet.
    function scrollToIndex(index) {
        if (!list)
            return false
        const maxExtent = Math.max(0, list.contentWidth - list.width)
        const target = TvFocusUtils.rowScrollTarget(index, list.contentX, itemExtent + spacing, itemExtent, leftPadding,
                                                    maxExtent, list.width)
        if (Math.abs(target - list.contentX) < 0.5)
            return false
        scrollAnimation.stop()
        if (!nodeFor(index)) {
            list.contentX = target
            return true
        }
        scrollAnimation.to = target
        scrollAnimation.start()
        return false
    }

    function nodeChanged(index, node) {
        if (!node.activeFocus || !mounted)
            return
        const wasPending = pendingIndex === index
        const entering = !inside
        inside = true
        if (entering) {
            const redirect = region ? region.sectionEntered(root, wasPending) : null
            if (redirect) {
                redirect.focusSection()
                return
            }
            // Focus that wandered in by itself lands on the remembered item.
            if (!wasPending && index !== focusedIndex && lastIndex < count) {
                focusIndex(focusedIndex)
                return
            }
        }
        pendingIndex = -1
        lastIndex = index
        TvFocusMemory.setIndex(memoryKey, index)
        if (region)
            region.sectionFocused(root)
        scrollToIndex(index)
        if (entering && region && !(revealTarget && region.reveal(revealTarget, true)))
            region.reveal(root, false)
    }

    // The item's box in the window, or null while it is not built or laid out.
    function rectOf(index) {
        const node = nodeFor(index)
        if (!node || node.width <= 0 || node.height <= 0)
            return null
        return node.mapToItem(null, 0, 0, node.width, node.height)
    }
    // [{ index, rect }] of the items a move from another row may land on. An item inside a scroll of its own
    // (not the one around the row) counts only while on screen there: sideways, its centre inside the
    // scroll's view; up and down, overlapping the view.
    function visibleRects() {
        const around = TvFocusUtils.scrollerAround(root, false)
        const rects = []
        for (let i = 0; i < count; ++i) {
            const rect = rectOf(i)
            if (!rect)
                continue
            const own = TvFocusUtils.scrollerAround(nodeFor(i), false)
            if (own && own !== around && own.width > 0 && own.height > 0) {
                const view = own.mapToItem(null, 0, 0, own.width, own.height)
                const centre = rect.x + rect.width / 2
                const shown = own.flickableDirection === Flickable.HorizontalFlick
                            ? centre >= view.x && centre <= view.x + view.width
                            : rect.y + rect.height > view.y && rect.y < view.y + view.height
                if (!shown)
                    continue
            }
            rects.push({ index: i, rect: rect })
        }
        return rects
    }

    function findRegion() {
        let p = parent
        while (p && p.tvFocusRegion !== true)
            p = p.parent
        return p
    }
    function registerWithRegion() {
        const found = findRegion()
        if (found !== region) {
            if (region)
                region.unregister(root)
            region = found
        }
        if (region)
            region.register(root)
    }

    implicitWidth: scrollable ? 0 : strip.implicitWidth
    implicitHeight: scrollable ? rowHeight : strip.implicitHeight
    activeFocusOnTab: false

    onActiveFocusChanged: if (!activeFocus) inside = false
    // Another row in this place (its data changed): its own remembered index.
    onMemoryKeyChanged: lastIndex = TvFocusMemory.indexOf(memoryKey) ?? 0
    onCountChanged: if (mounted && count > 0) registerWithRegion()
    Component.onCompleted: {
        mounted = true
        registerWithRegion()
    }
    Component.onDestruction: {
        mounted = false
        if (region)
            region.unregister(root)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Right) {
            if (focusedIndex < count - 1)
                focusIndex(focusedIndex + 1)
            event.accepted = true
        } else if (event.key === Qt.Key_Left) {
            if (focusedIndex >= 1) {
                focusIndex(focusedIndex - 1)
                event.accepted = true
            } else {
                event.accepted = KxTvSidebars.focusSelected()
            }
        } else if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && region) {
            region.moveVertical(root, event.key === Qt.Key_Down)
            event.accepted = true
        }
    }

    Loader {
        id: strip
        width: root.scrollable ? root.width : implicitWidth
        height: root.scrollable ? root.rowHeight : implicitHeight
        sourceComponent: root.scrollable ? scrolling : plain
    }

    Component {
        id: scrolling

        Flickable {
            contentWidth: root.leftPadding + root.rightPadding + Math.max(0, root.count * (root.itemExtent + root.spacing) - root.spacing)
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
            clip: true
            Component.onCompleted: root.repeater = scrollingItems

            Row {
                leftPadding: root.leftPadding
                rightPadding: root.rightPadding
                topPadding: root.topPadding
                bottomPadding: root.bottomPadding
                spacing: root.spacing

                Repeater { id: scrollingItems; model: root.count; delegate: slotComponent }
            }
        }
    }
    Component {
        id: plain

        Row {
            leftPadding: root.leftPadding
            rightPadding: root.rightPadding
            topPadding: root.topPadding
            bottomPadding: root.bottomPadding
            spacing: root.spacing
            Component.onCompleted: root.repeater = plainItems

            Repeater { id: plainItems; model: root.count; delegate: slotComponent }
        }
    }

    Component {
        id: slotComponent

        Item {
            id: slot

            required property int index
            readonly property Item node: loader.item

            width: root.scrollable ? root.itemExtent : loader.width
            height: root.scrollable ? root.rowHeight - root.topPadding - root.bottomPadding : loader.height

            Loader {
                id: loader
                x: (slot.width - width) / 2
                y: root.alignment === Qt.AlignTop ? 0 : root.alignment === Qt.AlignBottom ? slot.height - height
                                                                                           : (slot.height - height) / 2
                sourceComponent: root.delegate
                onLoaded: item.index = slot.index
            }
            Connections {
                target: loader.item
                function onActiveFocusChanged() { root.nodeChanged(slot.index, loader.item) }
            }
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: root.list
        property: "contentX"
        duration: 180
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
}
