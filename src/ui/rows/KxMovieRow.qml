import QtQuick
import QtQuick.Controls
import Tavirelo

// A titled horizontal row of posters (a home section): the section header, then the entries side by side,
// all built at once (rows are short). `delegate` builds the entry of each `index` from 0 to count − 1; while
// loading the row shows 4 poster skeletons instead. On desktop the row scrolls with the pointer's wheel or
// scroll bar and shows arrow buttons while hovered; on phone and TV it is a plain horizontal list.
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

    implicitHeight: column.implicitHeight

    component Entries: Row {
        spacing: root.metrics.gap

        Repeater {
            objectName: "kx-row-entries"
            model: root.loading ? 4 : root.count
            delegate: root.loading ? skeleton : root.delegate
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

    Component {
        id: plainList

        Flickable {
            height: entries.height + 2 * root.metrics.listPaddingY
            contentWidth: entries.width + 2 * root.metrics.listPadding
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Entries {
                id: entries
                x: root.metrics.listPadding
                y: root.metrics.listPaddingY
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

            height: flick.height

            Flickable {
                id: flick

                objectName: "kx-row-flickable"
                width: parent.width
                height: entries.height
                contentWidth: entries.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.horizontal: ScrollBar {}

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
