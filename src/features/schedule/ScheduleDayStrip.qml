import QtQuick
import Tavirelo

// The seven day tabs of a week in one row: "T2" ... "CN" over "Hôm nay" or the day's date; the selected
// tab is gold.
Row {
    id: root

    required property var week
    property int selected: 0

    signal chosen(int index)

    objectName: "schedule-day-strip"
    spacing: 6

    Repeater {
        model: 7

        KxTvFocusable {
            id: tab

            required property int index

            readonly property var day: root.week.days[index]
            readonly property string second: day.isToday ? "Hôm nay" : ScheduleRules.formatDayMonth(day.date)
            readonly property bool selected: root.selected === index

            objectName: "schedule-day-tab-" + index
            width: (root.width - 6 * root.spacing) / 7
            padding: 0
            radius: 12
            ringWidth: 2
            ringGap: 0
            semanticLabel: ScheduleRules.shortDayName(index) + ", " + second
            Accessible.selected: selected
            action: () => root.chosen(index)

            contentItem: Rectangle {
                implicitHeight: 54
                radius: 12
                color: tab.selected ? KxTheme.gold : KxTheme.surfaceHigh

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 4
                    spacing: 2

                    KxText {
                        width: parent.width
                        text: ScheduleRules.shortDayName(tab.index)
                        textStyle: KxTextStyles.itemTitle
                        font.weight: Font.Bold
                        color: tab.selected ? KxTheme.textOnGold : KxTheme.textSoft
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.ignored: true
                    }
                    KxText {
                        width: parent.width
                        text: tab.second
                        textStyle: KxTextStyles.itemMeta
                        font.pixelSize: 11
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        color: tab.selected ? KxTheme.textOnGold : KxTheme.textMuted
                        horizontalAlignment: Text.AlignHCenter
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
