import QtQuick
import Tavirelo

// Shows its child (the row or tile of the playing episode) and, once the first frame after its insertion
// is made, when it still shows and lies below the visible end of the nearest vertical scroll around it,
// scrolls that scroll over 180 ms (at once with reduced motion) until the child's bottom meets the scroll's
// bottom edge. A child already in view, or above it, moves nothing. It acts once per insertion.
//
// Properties:
//   the child view, as its only child; the wrapper takes the child's size
//   revealed  (read-only) whether it has acted (scrolling or not)
Item {
    id: root

    readonly property bool revealed: once.done

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    // The nearest Flickable around the item that scrolls vertically; null when there is none.
    function verticalScroll() {
        for (let item = root.parent; item; item = item.parent) {
            if (item instanceof Flickable && item.flickableDirection !== Flickable.HorizontalFlick
                    && !(item instanceof ListView && item.orientation === ListView.Horizontal))
                return item
        }
        return null
    }

    function reveal() {
        once.done = true
        const scroll = verticalScroll()
        if (!root.visible || !scroll)
            return
        const bottom = root.mapToItem(scroll.contentItem, 0, root.height).y
        const end = scroll.contentY + scroll.height
        if (bottom <= end)
            return
        const last = scroll.originY + Math.max(0, scroll.contentHeight - scroll.height)
        const target = Math.min(bottom - scroll.height, last)
        if (KxAccessibility.reduceMotion) {
            scroll.contentY = target
            return
        }
        scrolling.target = scroll
        scrolling.to = target
        scrolling.restart()
    }

    NumberAnimation {
        id: scrolling

        property: "contentY"
        duration: 180
        easing.type: Easing.InOutCubic
    }

    QtObject {
        id: once

        property bool done: false
    }

    // Once the frame that shows it is being made: its layout has been polished by then.
    Connections {
        target: root.Window.window
        enabled: !root.revealed
        function onAfterAnimating() { root.reveal() }
    }
}
