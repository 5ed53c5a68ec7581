import QtQuick
import QtQuick.Controls
import Tavirelo

// The schedule on the desktop: a whole week, four weeks back or ahead; the range of the week in the
// header, and, signed in, "Chỉ phim yêu thích". While another week loads, or when it came back without a
// calendar, the buttons stay; the range shows that week's dates from the run's clock until it is on hand.
Item {
    id: root

    required property var page
    // Weeks from the current one, −4 … 4.
    property int week: 0
    property bool favoritesOnly: false

    readonly property var weekOnHand: weekWatch.hasValue ? weekWatch.value : null
    readonly property bool weekFailed: weekWatch.failure !== null && !weekWatch.loading
    readonly property bool signedIn: signedInWatch.hasValue && signedInWatch.value === true
    readonly property bool filtering: signedIn && favoritesOnly
    // Another week keeps both buttons whatever came back, so the way back to this week stays.
    readonly property bool weekNavigation: week !== 0 || (weekOnHand !== null && weekOnHand.fromCalendar)
    readonly property var rangeDates: weekOnHand !== null ? [weekOnHand.from, weekOnHand.to]
                                                          : (dates => [dates[0], dates[6]])(ScheduleRules.weekDates(root, week))

    objectName: "schedule-desktop"

    Watch { id: weekWatch; provider: "scheduleWeekProvider"; arg: root.week }
    Watch { id: signedInWatch; provider: "signedInProvider" }
    Watch { id: favoritesWatch; provider: root.filtering ? "scheduleFavoriteIdsProvider" : "" }

    component WeekButton: KxTvFocusable {
        id: weekButton

        property string label
        property string glyph

        padding: 0
        radius: 8
        ringWidth: 2
        ringGap: 0
        enabled: action !== null
        semanticLabel: label

        contentItem: Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: weekButton.enabled ? KxTheme.borderStrong : KxTheme.borderSoft

            KxText {
                anchors.centerIn: parent
                text: weekButton.glyph
                textStyle: KxTextStyles.sectionTitle
                color: weekButton.enabled ? KxTheme.textPrimary : KxTheme.textFaint
                Accessible.ignored: true
            }
        }

        HoverHandler { id: hover }
        KxToolTip {
            text: weekButton.label
            visible: hover.hovered
        }
    }

    Flickable {
        id: flick

        objectName: "schedule-scroll"
        anchors.fill: parent
        contentHeight: content.height + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            x: Math.max(24, (flick.width - width) / 2)
            y: 24
            width: Math.min(1280, flick.width - 48)
            spacing: 20

            Row {
                width: parent.width
                height: 44
                spacing: 10

                KxIconButton {
                    id: back

                    objectName: "schedule-back"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: KxIcons.back
                    label: "Về trang chủ"
                    action: () => root.page.goBack()
                }
                KxText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - back.width - tools.width - 2 * parent.spacing
                    text: "Lịch chiếu"
                    textStyle: KxTextStyles.pageHeading
                    color: KxTheme.textPrimary
                    elide: Text.ElideRight
                }
                Row {
                    id: tools

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    WeekButton {
                        objectName: "schedule-week-prev"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.weekNavigation
                        label: "Tuần trước"
                        glyph: "‹"
                        action: root.week > -4 ? () => root.week -= 1 : null
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: range.implicitWidth + 24
                        height: 34
                        radius: 8
                        color: KxTheme.surface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: root.week === 0 ? "Tuần này" : range.text

                        KxText {
                            id: range

                            objectName: "schedule-range"
                            anchors.centerIn: parent
                            text: ScheduleRules.formatDayMonth(root.rangeDates[0]) + " – "
                                  + ScheduleRules.formatDayMonth(root.rangeDates[1])
                            textStyle: KxTextStyles.itemTitle
                            color: KxTheme.textPrimary
                            Accessible.ignored: true
                        }
                    }
                    WeekButton {
                        objectName: "schedule-week-next"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.weekNavigation
                        label: "Tuần sau"
                        glyph: "›"
                        action: root.week < 4 ? () => root.week += 1 : null
                    }
                    KxTvFocusable {
                        objectName: "schedule-favorites-toggle"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.signedIn
                        padding: 4
                        radius: 8
                        ringWidth: 2
                        ringGap: 0
                        semanticLabel: "Chỉ phim yêu thích"
                        Accessible.role: Accessible.CheckBox
                        Accessible.checkable: true
                        Accessible.checked: root.favoritesOnly
                        action: () => root.favoritesOnly = !root.favoritesOnly

                        contentItem: Row {
                            spacing: 8

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 20
                                height: 20
                                radius: 5
                                color: root.favoritesOnly ? KxTheme.gold : "transparent"
                                border.width: root.favoritesOnly ? 0 : 2
                                border.color: KxTheme.borderStrong

                                KxIcon {
                                    anchors.centerIn: parent
                                    visible: root.favoritesOnly
                                    svg: KxIcons.check
                                    size: 14
                                    color: KxTheme.textOnGold
                                }
                            }
                            KxText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Chỉ phim yêu thích"
                                textStyle: KxTextStyles.itemTitle
                                color: KxTheme.textSoft
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }

            // A new strip each time the current week comes back.
            Loader {
                width: parent.width
                active: root.week === 0
                visible: active && item !== null && item.shown
                sourceComponent: ScheduleReminderStrip {
                    desktop: true
                    onOpen: card => root.page.openMovie(card)
                }
            }

            Item {
                width: parent.width
                height: body.item ? body.item.height : 0

                Loader {
                    id: body

                    width: parent.width
                    sourceComponent: {
                        if (root.weekFailed)
                            return weekError
                        if (root.weekOnHand === null)
                            return skeleton
                        if (!root.filtering)
                            return fullWeek
                        if (favoritesWatch.failure !== null && !favoritesWatch.loading)
                            return favoritesError
                        return favoritesWatch.hasValue ? favoriteWeek : skeleton
                    }
                }
            }
        }
    }

    Component {
        id: skeleton

        Row {
            objectName: "schedule-skeleton"
            spacing: 10
            Accessible.role: Accessible.StatusBar
            Accessible.name: "Đang tải"

            Repeater {
                model: 7

                KxSkeleton {
                    width: (body.width - 60) / 7
                    height: 260
                    radius: 14
                }
            }
        }
    }
    Component {
        id: weekError

        ScheduleError {
            height: 360
            layout: "desktop"
            failure: weekWatch.failure
            retryAction: () => weekWatch.invalidate()
        }
    }
    Component {
        id: favoritesError

        KxErrorState {
            objectName: "schedule-favorites-error"
            height: 360
            layout: "desktop"
            title: "Không tải được danh sách yêu thích"
            detail: favoritesWatch.failure !== null && favoritesWatch.failure.code !== undefined ? favoritesWatch.failure.message : ""
            retryAction: () => favoritesWatch.invalidate()
        }
    }
    Component {
        id: fullWeek

        ScheduleDesktopWeek {
            week: root.weekOnHand
            onOpen: card => root.page.openMovie(card)
        }
    }
    Component {
        id: favoriteWeek

        ScheduleDesktopWeek {
            week: ScheduleRules.onlyMovies(root.weekOnHand, favoritesWatch.value)
            onOpen: card => root.page.openMovie(card)
        }
    }
}
