import QtQuick
import QtQuick.Controls
import Tavirelo

// The desktop sidebar: the word mark, the search field, the destinations and the footer view.
Rectangle {
    id: root

    property int selectedIndex: -1
    property var destinations: []
    property Component footer: null
    readonly property alias searchField: search

    signal itemSelected(int index)
    signal searched(string text)

    width: 220
    color: "#ff0e1510"
    onSelectedIndexChanged: list.revealSelected()

    component SidebarItem: KxTvFocusable {
        id: item

        required property var destination
        property bool selected: false
        readonly property bool pointerOver: hover.hovered
        readonly property bool hasBadge: (destination.badge ?? "") !== ""
        readonly property bool freeBadge: destination.badgeStyle === KxNavBadgeStyle.Free

        radius: 10
        focusScale: 1
        ringWidth: 2
        ringGap: 1
        padding: 0
        semanticLabel: destination.tooltip || destination.label
        Accessible.selected: selected

        HoverHandler { id: hover }

        onFocusedChanged: if (focused) list.reveal(item)

        background: Rectangle {
            objectName: "kx-sidebar-item-background"
            implicitHeight: 42
            radius: 10
            color: item.selected ? "#ff1e2a22" : item.pointerOver ? "#ff141c17" : "transparent"
            Behavior on color { ColorAnimation { duration: 120 } }
        }

        contentItem: Item {
            implicitHeight: 42

            Row {
                anchors { left: parent.left; right: parent.right; leftMargin: 12; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: item.hasBadge ? 8 : 0

                KxText {
                    textStyle: KxTextStyle { size: 14; weight: 600; color: item.selected ? KxTheme.gold : "#ffc8d0ca" }
                    width: parent.width - (badge.visible ? badge.width + parent.spacing : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.destination.label
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1.2
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: badge
                    objectName: "kx-sidebar-badge"
                    visible: item.hasBadge
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + (item.freeBadge ? 16 : 0)
                    height: badgeText.implicitHeight + (item.freeBadge ? 4 : 0)
                    radius: 6
                    color: item.freeBadge ? "#ff11261a" : "transparent"

                    KxText {
                        textStyle: KxTextStyle { size: 12; weight: item.freeBadge ? 700 : 400; color: item.freeBadge ? "#ffa9e59a" : "#ffa4aea7" }
                        id: badgeText
                        anchors.centerIn: parent
                        text: item.destination.badge ?? ""
                    }
                }
            }
        }
    }

    Column {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 24 }

        Item {
            width: parent.width
            height: logo.implicitHeight + 16
            KxLogo {
                id: logo
                x: 10
                size: 22
            }
        }
        Item { width: 1; height: 6 }
        KxTextField {
            id: search
            objectName: "kx-sidebar-search"
            width: parent.width
            hint: "Tìm phim  (Ctrl+K)"
            semanticLabel: "Tìm phim"
            enterKeyType: Qt.EnterKeySearch
            minimumHeight: 40
            radius: 10
            onSubmitted: text => root.searched(text)
        }
        Item { width: 1; height: 16 }
    }

    // The rows scroll when the window is too short for them all (at 720 high a few rows lie below the
    // footer); the selected row and a row that takes the keyboard focus are scrolled into view.
    Flickable {
        id: list
        objectName: "kx-sidebar-items"
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: foot.top; leftMargin: 16; rightMargin: 16 }
        clip: true
        contentHeight: itemColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        // Scrolls just enough to show the row whole.
        function reveal(row) {
            if (!row || height <= 0)
                return
            if (row.y < contentY)
                contentY = row.y
            else if (row.y + row.height > contentY + height)
                contentY = Math.min(row.y + row.height, contentHeight) - height
        }
        // Also after a resize, which may leave the rows scrolled past their end.
        function revealSelected() {
            contentY = Math.max(0, Math.min(contentY, contentHeight - height))
            reveal(rows.itemAt(root.selectedIndex))
        }

        onHeightChanged: revealSelected()

        Column {
            id: itemColumn
            width: parent.width
            spacing: 6
            onPositioningComplete: list.revealSelected()

            Repeater {
                id: rows
                model: root.destinations

                SidebarItem {
                    required property var modelData
                    required property int index
                    objectName: "kx-sidebar-item-" + modelData.id
                    width: itemColumn.width
                    destination: modelData
                    selected: index === root.selectedIndex
                    action: () => root.itemSelected(index)
                }
            }
        }
    }

    Column {
        id: foot
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 24 }
        topPadding: 6

        Loader {
            width: parent.width
            sourceComponent: root.footer
        }
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: "Menu"
}
