import QtQuick
import Tavirelo

// The followed titles that air today or tomorrow, each shown once: the keys of the reminders shown are
// stored as soon as they are shown, so neither this strip nor a later one shows them again. Draws nothing
// while signed out (and asks nothing), while the followed schedule is not loaded or is turned off, and once
// every tile is closed. It picks its reminders once in its life.
Item {
    id: root

    // The placement: the desktop lines up with the page content, the phone keeps a side margin.
    property bool desktop: false
    // Null until the reminders are picked, then those on show.
    property var items: null
    property bool resolving: false

    signal open(var card)

    readonly property bool signedIn: signedInWatch.hasValue && signedInWatch.value === true
    readonly property bool shown: signedIn && mineWatch.hasValue && mineWatch.value.enabled
                                  && items !== null && items.length > 0

    function resolveOnce() {
        if (resolving || items !== null || !signedIn || !mineWatch.hasValue || !mineWatch.value.enabled)
            return
        resolving = true
        ScheduleRules.resolveReminders(root, mineWatch.value).then(fresh => {
            if (root)
                root.items = fresh
        })
    }

    function dismiss(index) {
        const kept = items.slice()
        kept.splice(index, 1)
        items = kept
    }

    objectName: "schedule-reminder-strip"
    visible: shown
    implicitHeight: shown ? column.implicitHeight + (desktop ? 16 : 12) : 0

    Watch {
        id: signedInWatch

        provider: "signedInProvider"
        onStateChanged: root.resolveOnce()
    }
    Watch {
        id: mineWatch

        provider: root.signedIn ? "scheduleMineProvider" : ""
        onStateChanged: root.resolveOnce()
    }

    Column {
        id: column

        x: root.desktop ? 0 : 16
        y: root.desktop ? 0 : 12
        width: root.width - 2 * x
        spacing: 8

        Repeater {
            model: root.shown ? root.items : []

            Rectangle {
                id: tile

                required property var modelData
                required property int index

                objectName: "schedule-reminder-tile"
                width: column.width
                height: Math.max(text.implicitHeight, close.height) + 16
                radius: 12
                color: KxTheme.goldContainer
                border.width: 1
                border.color: KxTheme.goldBorder

                KxIcon {
                    id: bellIcon

                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    svg: KxIcons.bell
                    size: 18
                    color: KxTheme.gold
                }
                KxTvFocusable {
                    id: text

                    objectName: "schedule-reminder-open"
                    anchors.left: bellIcon.right
                    anchors.leftMargin: 10
                    anchors.right: close.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    radius: 6
                    ringWidth: 2
                    ringGap: 0
                    semanticLabel: ScheduleRules.reminderText(tile.modelData)
                    action: () => root.open(tile.modelData.movie)

                    contentItem: KxText {
                        objectName: "schedule-reminder-text"
                        text: ScheduleRules.reminderText(tile.modelData)
                        textFormat: Text.PlainText
                        textStyle: KxTextStyles.itemTitle
                        color: KxTheme.goldPale
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
                KxIconButton {
                    id: close

                    objectName: "schedule-reminder-close"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    icon: KxIcons.close
                    label: "Đóng nhắc"
                    size: 36
                    iconSize: 16
                    color: KxTheme.goldPale
                    action: () => root.dismiss(tile.index)
                }
            }
        }
    }

    Component.onCompleted: resolveOnce()
}
