import QtQuick
import Tavirelo

// The schedule page on the TV layout: the current Vietnam week as seven day columns, four across, scrolled
// sideways. The first show of today (else of the first day with shows) takes the first focus and its column
// scrolls into view; left and right go to the nearest day with shows, and a focused column is always
// wholly in view. Day names and dates come from Vietnam's clock, never from the service's dates.
FocusScope {
    id: root

    required property var page

    readonly property var dates: ScheduleRules.weekDates(root, 0)
    readonly property int today: ScheduleRules.todayIndex(root)
    readonly property var week: weekWatch.hasValue ? weekWatch.value : null
    readonly property bool failed: weekWatch.failure !== null && !weekWatch.loading
    readonly property bool empty: week !== null && week.days.every(day => day.shows.length === 0)

    objectName: "tv-schedule"
    focus: true

    Watch { id: weekWatch; provider: "scheduleWeekProvider"; arg: 0 }

    Row {
        id: header

        x: 48
        y: 32
        spacing: 16

        KxText {
            id: title

            text: "Lịch chiếu tuần này"
            textStyle: KxTextStyles.heroTitleDesktop
            Accessible.role: Accessible.Heading
        }
        KxText {
            objectName: "tv-schedule-range"
            anchors.baseline: title.baseline
            text: ScheduleRules.formatDayMonth(root.dates[0]) + " – " + ScheduleRules.formatDayMonth(root.dates[6])
                  + " · giờ Việt Nam"
            font.pixelSize: 18
            color: KxTheme.textMuted
        }
    }

    Item {
        id: body

        anchors { top: header.bottom; topMargin: 24; left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 48; rightMargin: 48; bottomMargin: 32 }

        Row {
            visible: weekWatch.loading && root.week === null
            spacing: 16

            Repeater {
                model: 4

                KxSkeleton { width: (body.width - 48) / 4; height: body.height; radius: 16 }
            }
        }
        Loader {
            anchors.centerIn: parent
            width: parent.width
            active: root.failed
            sourceComponent: TvErrorState {
                network: weekWatch.failure?.isNetwork === true
                detail: weekWatch.failure?.code !== undefined ? weekWatch.failure.message : ""
                retryAction: () => weekWatch.invalidate()
            }
        }
        Loader {
            anchors.centerIn: parent
            width: parent.width
            active: !root.failed && root.empty
            sourceComponent: KxEmptyState {
                objectName: "tv-schedule-empty"
                layout: "tv"
                icon: KxIcons.calendar
                title: "Tuần này chưa có lịch chiếu"
                detail: "Lịch chiếu sẽ hiện ở đây khi có phim mới lên lịch."
                actionLabel: "Tải lại"
                action: () => weekWatch.invalidate()
            }
        }
        Loader {
            anchors.fill: parent
            focus: true
            active: !root.failed && root.week !== null && !root.empty
            sourceComponent: weekView
        }
    }

    Component {
        id: weekView

        Flickable {
            id: days

            // Today when it has shows, else the first day with shows.
            readonly property int initialDay: root.week.days[root.today].shows.length > 0 ? root.today
                                              : root.week.days.findIndex(day => day.shows.length > 0)
            readonly property real columnWidth: (width - 48) / 4

            function column(index) { return columns.itemAt(index) }
            // Scrolls sideways so that the whole column is in view.
            function reveal(index) {
                const item = column(index)
                if (item.x < contentX)
                    contentX = item.x
                else if (item.x + item.width > contentX + width)
                    contentX = item.x + item.width - width
            }
            // The nearest day with shows from `index` in the direction `step`.
            function enterFrom(index, step) {
                for (let i = index + step; i >= 0 && i < 7; i += step) {
                    if (column(i).hasShows) {
                        column(i).enter()
                        return true
                    }
                }
                return false
            }

            objectName: "tv-schedule-days"
            contentWidth: dayRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            // Columns scrolled aside never paint over the page's edges.
            clip: true
            focus: true
            Component.onCompleted: {
                if (initialDay < 0)
                    return
                column(initialDay).enter()
                Qt.callLater(() => reveal(initialDay))
            }

            Row {
                id: dayRow

                height: parent.height
                spacing: 16

                Repeater {
                    id: columns

                    model: 7

                    TvScheduleDay {
                        required property int index

                        width: days.columnWidth
                        height: dayRow.height
                        dayIndex: index
                        dayLabel: index < 6 ? "T" + (index + 2) : "CN"
                        dateLabel: index === root.today ? "Hôm nay" : ScheduleRules.formatDayMonth(root.dates[index])
                        isToday: index === root.today
                        shows: root.week.days[index].shows
                        openAction: movie => root.page.openMovie(movie)
                        onEntered: days.reveal(index)
                        Keys.onLeftPressed: event => { days.enterFrom(index, -1); event.accepted = true }
                        Keys.onRightPressed: event => { days.enterFrom(index, 1); event.accepted = true }
                    }
                }
            }
        }
    }
}
