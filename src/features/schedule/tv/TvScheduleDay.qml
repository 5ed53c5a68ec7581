import QtQuick
import Tavirelo

// A day column of the TV schedule: the day and date over its shows. Today's column is warm with a gold
// day label. Up and down walk its shows; the column itself never takes the focus.
Rectangle {
    id: root

    required property int dayIndex
    property string dayLabel
    property string dateLabel
    property bool isToday: false
    property var shows: []
    property var openAction: null
    readonly property bool hasShows: shows.length > 0

    // The focus came into the column.
    signal entered()

    // The column's first show, or the one it had last, takes the focus.
    function enter() {
        list.forceActiveFocus()
    }

    objectName: "tv-schedule-day-" + dayIndex
    radius: 16
    color: isToday ? KxTheme.goldFill : KxTheme.surface

    KxText {
        id: day

        x: 16
        y: 14
        text: root.dayLabel
        font.pixelSize: 22
        font.weight: Font.Bold
        color: root.isToday ? KxTheme.gold : KxTheme.textPrimary
    }
    KxText {
        id: date

        objectName: "tv-schedule-date-" + root.dayIndex
        anchors { left: day.left; top: day.bottom; topMargin: 2 }
        text: root.dateLabel
        font.pixelSize: 15
        color: KxTheme.textMuted
    }

    ListView {
        id: list

        anchors { top: date.bottom; topMargin: 4; left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 4 }
        // Inside the clip, so that the focus ring around a card is never cut.
        leftMargin: 10
        rightMargin: 10
        topMargin: 8
        bottomMargin: 8
        model: root.shows
        spacing: 8
        clip: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        onActiveFocusChanged: if (activeFocus) root.entered()

        delegate: TvScheduleCard {
            required property var modelData
            required property int index

            width: ListView.view.width - 20
            show: modelData
            focus: ListView.isCurrentItem
            openAction: root.openAction
            onActiveFocusChanged: if (activeFocus) ListView.view.currentIndex = index
        }
    }
}
