import QtQuick
import Tavirelo

// The shows of the selected day as rows, each with the badge of the week's rule; a day without shows says
// so, offering "Xem lịch hôm nay" when a jump to today is given.
Column {
    id: root

    required property var week
    property int selected: 0
    // Selects today; null when there is no other day to jump to.
    property var jumpToToday: null
    property string layout: "phone"

    signal open(var card)

    readonly property var day: week.days[selected]

    objectName: "schedule-day-shows"
    spacing: 10

    KxEmptyState {
        objectName: "schedule-day-empty"
        visible: root.day.shows.length === 0
        width: parent.width
        height: visible ? 300 : 0
        layout: root.layout
        icon: KxIcons.calendar
        title: "Chưa có phim chiếu ngày này"
        actionLabel: root.jumpToToday !== null ? "Xem lịch hôm nay" : ""
        action: root.jumpToToday
    }

    Repeater {
        model: root.day.shows

        ShowRow {
            required property var modelData

            width: root.width
            show: modelData
            labels: ScheduleRules.showLabels(root.week, root.day, modelData)
            onOpen: card => root.open(card)
        }
    }
}
