import QtQuick
import Tavirelo
import QtQuick.Templates as T

// The chooser of an episode range: the caption in grey, then an outlined box ("episode-range-selector")
// with the chosen range's label and a down chevron; its tooltip reads caption + ": " + the label. The box
// opens a menu under itself, kept inside the window, with one 40-high entry per range ("episode-range-
// option-" + index; the chosen one gold); choosing one closes the menu and runs selectAction(index).
// Callers show it only for two ranges or more.
//
// Properties:
//   caption        the caption ("Khoảng tập", "Phần")
//   ranges         list of { start, end, label }
//   selectedIndex  the chosen range; clamped to the list
//   selectAction   function(index) run with the chosen entry's index; null runs nothing
//   spacing        room between the caption and the box
//   currentIndex   (read-only) the clamped index, -1 without ranges
//   currentLabel   (read-only) the chosen range's label
//   menuOpen       (read-only) whether the menu shows
Row {
    id: root

    property string caption
    property var ranges: []
    property int selectedIndex: 0
    property var selectAction: null

    readonly property int currentIndex: ranges.length === 0 ? -1 : Math.max(0, Math.min(selectedIndex, ranges.length - 1))
    readonly property string currentLabel: currentIndex >= 0 ? ranges[currentIndex].label : ""
    readonly property bool menuOpen: menu.opened

    spacing: 8

    function choose(index) {
        menu.close()
        if (root.selectAction)
            root.selectAction(index)
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.caption
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        font.family: "BeVietnamPro"
        font.pixelSize: 14
        color: KxTheme.textMuted
        Accessible.ignored: true
    }

    DetailTappable {
        id: box

        objectName: "episode-range-selector"
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 36
        horizontalPadding: 12
        radius: 10
        accessibleLabel: root.caption + ": " + root.currentLabel
        action: () => menu.open()

        background: Rectangle {
            radius: box.radius
            color: box.hoverHighlight ? KxTheme.surfaceHigh : KxTheme.surface
            border.width: 1
            border.color: box.hoverHighlight || root.menuOpen ? KxTheme.borderStrong : KxTheme.border
            Behavior on color { ColorAnimation { duration: 120 } }
        }

        contentItem: Row {
            spacing: 8

            Text {
                objectName: "episode-range-label"
                anchors.verticalCenter: parent.verticalCenter
                text: root.currentLabel
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                font.family: "BeVietnamPro"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: KxTheme.textPrimary
            }
            KxIcon {
                anchors.verticalCenter: parent.verticalCenter
                svg: KxIcons.chevronRight
                size: 16
                rotation: 90
                color: KxTheme.textMuted
            }
        }

        KxToolTip {
            objectName: "episode-range-tooltip"
            text: root.caption + ": " + root.currentLabel
            visible: box.hoverHighlight && !root.menuOpen
            delay: 500
        }

        T.Popup {
            id: menu

            y: box.height + 4
            width: Math.max(box.width, 160)
            margins: 8
            padding: 0
            focus: true
            implicitHeight: list.contentHeight + list.topMargin + list.bottomMargin

            onOpened: {
                list.positionViewAtIndex(root.currentIndex, ListView.Contain)
                const chosen = list.itemAtIndex(root.currentIndex)
                if (chosen)
                    chosen.forceActiveFocus(Qt.TabFocusReason)
            }

            background: Rectangle {
                radius: 12
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border
            }

            contentItem: ListView {
                id: list

                // Room for an entry's focus ring (gap 2, width 3) inside the clip.
                readonly property real ringRoom: 5

                objectName: "episode-range-menu"
                clip: true
                topMargin: ringRoom
                bottomMargin: ringRoom
                boundsBehavior: Flickable.StopAtBounds
                model: root.ranges.length

                delegate: DetailTappable {
                    id: entry

                    required property int index
                    readonly property bool chosen: index === root.currentIndex

                    objectName: "episode-range-option-" + index
                    x: list.ringRoom
                    width: list.width - 2 * list.ringRoom
                    implicitHeight: 40
                    leftPadding: 12
                    rightPadding: 12
                    radius: 8
                    accessibleLabel: root.ranges[index].label
                    toggled: chosen
                    action: () => root.choose(index)

                    background: Rectangle {
                        radius: entry.radius
                        color: entry.hoverHighlight ? KxTheme.surfaceHigh : "transparent"
                    }
                    contentItem: Text {
                        text: root.ranges[entry.index].label
                        textFormat: Text.PlainText
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        font.family: "BeVietnamPro"
                        font.pixelSize: 14
                        font.weight: entry.chosen ? Font.DemiBold : Font.Normal
                        color: entry.chosen ? KxTheme.gold : KxTheme.textPrimary
                    }
                }
            }
        }
    }
}
