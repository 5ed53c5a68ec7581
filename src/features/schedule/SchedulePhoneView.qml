import QtQuick
import QtQuick.Controls
import Tavirelo

// The schedule on the phone: the current week one day at a time, starting on Vietnam's weekday; the
// reminder strip, the day tabs, the day's shows and the titles without a fixed day. Pull down to load the
// week again.
Item {
    id: root

    required property var page
    // Monday 0 ... Sunday 6: Vietnam's weekday when the page opened.
    property int day: ScheduleRules.todayIndex(root)

    readonly property var week: weekWatch.hasValue ? weekWatch.value : null
    readonly property bool failed: weekWatch.failure !== null && !weekWatch.loading
    readonly property int todayOfWeek: week === null ? -1 : week.days.findIndex(d => d.isToday)

    objectName: "schedule-phone"

    Watch { id: weekWatch; provider: "scheduleWeekProvider"; arg: 0 }

    KxTopBar {
        id: topBar

        width: parent.width
        title: "Lịch chiếu"
        backAction: () => root.page.goBack()
    }

    KxLoadingState {
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; topMargin: 12 }
        visible: weekWatch.loading && root.week === null
        variant: KxLoadingVariant.list
        layout: "phone"
        label: "Đang tải"
    }

    Flickable {
        id: flick

        objectName: "schedule-scroll"
        anchors { top: topBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: root.week !== null || root.failed
        contentHeight: root.failed || !body.item ? height : body.item.height + 24
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (contentY < -70) weekWatch.invalidate()

        ScheduleError {
            width: flick.width
            height: flick.height
            visible: root.failed
            layout: "phone"
            failure: weekWatch.failure
            retryAction: () => weekWatch.invalidate()
        }

        Loader {
            id: body

            width: flick.width
            active: !root.failed && root.week !== null
            sourceComponent: weekBody
        }
    }

    Component {
        id: weekBody

        Column {
            id: column

            spacing: 14

            ScheduleReminderStrip {
                width: parent.width
                onOpen: card => root.page.openMovie(card)
            }
            ScheduleDayStrip {
                x: 16
                width: parent.width - 32
                week: root.week
                selected: root.day
                onChosen: index => root.day = index
            }
            ScheduleDayShows {
                x: 16
                width: parent.width - 32
                week: root.week
                selected: root.day
                layout: "phone"
                jumpToToday: root.todayOfWeek >= 0 && root.todayOfWeek !== root.day ? () => root.day = root.todayOfWeek : null
                onOpen: card => root.page.openMovie(card)
            }
            KxText {
                visible: root.week !== null && root.week.unscheduled.length > 0
                x: 16
                text: "Chưa có lịch rõ"
                textStyle: KxTextStyles.sectionTitle
                color: KxTheme.textPrimary
            }
            Repeater {
                model: root.week !== null ? root.week.unscheduled : []

                ShowRow {
                    required property var modelData

                    objectName: "schedule-unscheduled-row"
                    x: 16
                    width: column.width - 32
                    show: ScheduleRules.showOf(modelData)
                    labels: ScheduleRules.cardLabels(modelData)
                    onOpen: card => root.page.openMovie(card)
                }
            }
        }
    }
}
