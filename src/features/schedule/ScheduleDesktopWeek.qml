import QtQuick
import Tavirelo

// A week on the desktop: seven day columns side by side from 1100 px of width, else the day tabs over the
// selected day's rows; then, for the current week, the titles without a fixed day.
Column {
    id: root

    required property var week
    // A day the user chose on the narrow layout; null until then.
    property var selectedDay: null

    signal open(var card)

    readonly property int todayOfWeek: week.days.findIndex(d => d.isToday)
    readonly property int selected: selectedDay !== null ? selectedDay : todayOfWeek >= 0 ? todayOfWeek : 0
    readonly property bool columns: width >= 1100

    objectName: "schedule-desktop-week"
    spacing: 16

    Row {
        id: columnRow

        objectName: "schedule-columns"
        visible: root.columns
        width: parent.width
        spacing: 10

        readonly property real tallest: {
            let height = 260
            for (let i = 0; i < dayColumns.count; ++i) {
                const column = dayColumns.itemAt(i)
                if (column)
                    height = Math.max(height, column.contentHeight)
            }
            return height
        }

        Repeater {
            id: dayColumns

            model: root.columns ? 7 : 0

            Rectangle {
                id: dayColumn

                required property int index

                readonly property var day: root.week.days[index]
                readonly property real contentHeight: content.implicitHeight + 24

                objectName: "schedule-day-column-" + index
                width: (columnRow.width - 6 * columnRow.spacing) / 7
                height: columnRow.tallest
                radius: 14
                color: day.isToday ? KxTheme.goldContainer : KxTheme.surfaceLow
                border.width: day.isToday ? 1 : 0
                border.color: KxTheme.goldBorder

                Column {
                    id: content

                    x: 8
                    y: 12
                    width: parent.width - 16
                    spacing: 8

                    KxText {
                        width: parent.width
                        text: ScheduleRules.longDayName(dayColumn.index)
                        textStyle: KxTextStyles.itemTitle
                        font.weight: Font.Bold
                        color: dayColumn.day.isToday ? KxTheme.gold : KxTheme.textPrimary
                    }
                    KxText {
                        width: parent.width
                        text: (dayColumn.day.isToday ? "Hôm nay " : "") + ScheduleRules.formatDayMonth(dayColumn.day.date)
                        textStyle: KxTextStyles.itemMeta
                    }
                    Repeater {
                        model: dayColumn.day.shows

                        ShowCard {
                            required property var modelData

                            width: content.width
                            show: modelData
                            labels: ScheduleRules.showLabels(root.week, dayColumn.day, modelData)
                            onOpen: card => root.open(card)
                        }
                    }
                }
            }
        }
    }

    ScheduleDayStrip {
        visible: !root.columns
        width: parent.width
        week: root.week
        selected: root.selected
        onChosen: index => root.selectedDay = index
    }
    ScheduleDayShows {
        visible: !root.columns
        width: parent.width
        week: root.week
        selected: root.selected
        layout: "desktop"
        jumpToToday: root.todayOfWeek >= 0 && root.todayOfWeek !== root.selected ? () => root.selectedDay = root.todayOfWeek : null
        onOpen: card => root.open(card)
    }

    Column {
        objectName: "schedule-unscheduled"
        visible: root.week.offset === 0 && root.week.unscheduled.length > 0
        width: parent.width
        spacing: 12

        KxText {
            text: "Chưa có lịch rõ"
            textStyle: KxTextStyles.sectionTitle
            color: KxTheme.textPrimary
        }
        Flow {
            width: parent.width
            spacing: 12

            Repeater {
                model: root.week.unscheduled

                ShowCard {
                    required property var modelData

                    width: 180
                    show: ScheduleRules.showOf(modelData)
                    labels: ScheduleRules.cardLabels(modelData)
                    onOpen: card => root.open(card)
                }
            }
        }
    }
}
