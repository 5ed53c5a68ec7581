import QtQuick
import QtQuick.Controls
import Tavirelo

// A titled horizontal row of posters (a home section): the section header, then the entries side by side,
// all built at once (rows are short). `delegate` builds the entry of each `index` from 0 to count − 1; while
// loading the row shows 4 poster skeletons instead. On desktop the row scrolls with the pointer's wheel or
// scroll bar and shows arrow buttons while hovered; on phone and TV it is a plain horizontal list. The list
// shows its entries only within the row's width (scrolled ones never paint beside it), and only a poster's
// focus ring reaches above and below it.
Item {
    id: root

    property string title
    property int count: 0
    property Component delegate: null
    // "phone", "desktop" or "tv".
    property string layout: "desktop"
    property Component badge: null
    property string actionLabel
    property var action: null
    property bool loading: false
    property real skeletonWidth: 112

    readonly property var metrics: layout === "tv" ? { headerPadding: 0, listPadding: 8, listPaddingY: 16, gap: 22, headerGap: 6 }
                                 : layout === "phone" ? { headerPadding: 16, listPadding: 16, listPaddingY: 0, gap: 12, headerGap: 10 }
                                 : { headerPadding: 0, listPadding: 0, listPaddingY: 0, gap: 16, headerGap: 14 }
    readonly property Item list: listLoader.item
    // How far a poster card's focus ring reaches outside the poster (ring 4 and gap 3): the scrolling list
    // keeps that room above and below its entries, so the ring is not cut.
    readonly property real ringRoom: 7

    implicitHeight: column.implicitHeight

    component Entries: Row {
        x: root.metrics.listPadding
        y: root.ringRoom + root.metrics.listPaddingY
        spacing: root.metrics.gap

        // Skeletons and entries have a repeater each: were one repeater to change its delegate and its
        // model together, it could build entries for the skeletons' count before the model follows.
        Repeater {
            model: root.loading ? 4 : 0
            delegate: skeleton
        }
        Repeater {
            objectName: "kx-row-entries"
            model: root.loading ? 0 : root.count
            delegate: root.delegate
        }
    }

    Component {
        id: skeleton

        KxPosterSkeleton {
            objectName: "kx-row-skeleton"
            width: root.skeletonWidth
            aspectRatio: 2 / 3
            radius: 12
        }
    }

    Column {
        id: column

        width: root.width

        KxSectionHeader {
            x: root.metrics.headerPadding
            width: root.width - 2 * root.metrics.headerPadding
            title: root.title
            layout: root.layout
            badge: root.badge
            actionLabel: root.action !== null ? root.actionLabel : ""
            action: root.action
        }
        Item {
            width: 1
            height: root.metrics.headerGap
        }
        Loader {
            id: listLoader

            width: root.width
            sourceComponent: root.layout === "desktop" ? desktopScroller : plainList
        }
    }

    // A horizontal list that shows its entries only within its width, and keeps room for the focus rings
    // above and below them.
    component ClippedList: Flickable {
        y: -root.ringRoom
        height: parent.height + 2 * root.ringRoom
        contentWidth: contentItem.childrenRect.width + 2 * root.metrics.listPadding
        contentHeight: height
        clip: true
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
    }

    Component {
        id: plainList

        Item {
            height: entries.height + 2 * root.metrics.listPaddingY

            ClippedList {
                objectName: "kx-row-flickable"
                width: parent.width

                Entries {
                    id: entries
                }
            }
        }
    }

    // The desktop's row: a scroll bar, and arrows while the pointer is over the row, each shown only where
    // there is more to see.
    Component {
        id: desktopScroller

        Item {
            id: scroller

            readonly property bool hovered: hover.hovered
            readonly property real maxOffset: Math.max(0, flick.contentWidth - flick.width)

            function scrollBy(direction) {
                scrolling.to = Math.max(0, Math.min(maxOffset, flick.contentX + direction * 0.8 * flick.width))
                scrolling.restart()
            }

            height: entries.height

            ClippedList {
                id: flick

                objectName: "kx-row-flickable"
                width: parent.width
                // At the list's own bottom edge, not at the ring room below it.
                ScrollBar.horizontal: ScrollBar {
                    parent: scroller
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                }

                Entries {
                    id: entries
                }
            }

            NumberAnimation {
                id: scrolling
                target: flick
                property: "contentX"
                duration: 250
                easing.type: Easing.Bezier
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }

            HoverHandler {
                id: hover
            }

            component Arrow: Rectangle {
                id: arrow

                property int direction: 1

                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                color: "#b30a0f0c"

                KxIcon {
                    anchors.centerIn: parent
                    svg: KxIcons.chevronRight
                    size: 20
                    color: KxTheme.textPrimary
                    mirror: arrow.direction < 0
                }
                TapHandler {
                    onTapped: scroller.scrollBy(arrow.direction)
                }

                Accessible.role: Accessible.Button
                Accessible.name: direction < 0 ? "Cuộn sang trái" : "Cuộn sang phải"
                Accessible.onPressAction: scroller.scrollBy(direction)
            }

            Arrow {
                objectName: "row-arrow-left"
                x: 4
                direction: -1
                visible: scroller.hovered && flick.contentX > 1
            }
            Arrow {
                objectName: "row-arrow-right"
                x: parent.width - width - 4
                direction: 1
                visible: scroller.hovered && flick.contentX < scroller.maxOffset - 1
            }
        }
    }
}
