import QtQuick
import QtQuick.Controls
import Tavirelo

// The shop's tabs: a scrolling row over a thin line on desktop; on the phone a framed strip that scrolls
// with more than two tabs and shares its width with two or fewer. The current tab is scrolled into view,
// centred, when it changes.
Item {
    id: root

    property var tabs: []
    property string currentId
    property bool desktop: false

    readonly property bool scrolls: desktop || tabs.length > 2

    signal selected(string id)

    objectName: "shop-tabs"
    implicitHeight: desktop ? 48 : 46

    function centreCurrent() {
        if (!scrolls)
            return
        for (let i = 0; i < repeater.count; ++i) {
            const tab = repeater.itemAt(i)
            if (tab && tab.modelData.id === currentId) {
                const target = tab.x + tab.width / 2 - strip.width / 2
                scrollAnimation.to = Math.max(0, Math.min(strip.contentWidth - strip.width, target))
                scrollAnimation.restart()
                return
            }
        }
    }
    onCurrentIdChanged: Qt.callLater(centreCurrent)

    Rectangle {
        anchors.fill: parent
        visible: !root.desktop
        radius: 12
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border
    }
    Rectangle {
        visible: root.desktop
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: KxTheme.border
    }
    Flickable {
        id: strip

        anchors.fill: parent
        anchors.margins: root.desktop ? 0 : 4
        contentWidth: row.width
        interactive: root.scrolls
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        NumberAnimation on contentX { id: scrollAnimation; running: false; duration: 200; easing.type: Easing.OutCubic }

        Row {
            id: row

            height: parent.height
            spacing: root.desktop ? 4 : 0

            Repeater {
                id: repeater

                model: root.tabs

                Rectangle {
                    id: tab

                    required property var modelData
                    readonly property bool current: modelData.id === root.currentId

                    objectName: "shop-tab-" + modelData.id
                    width: root.scrolls ? label.implicitWidth + 32 : strip.width / Math.max(1, root.tabs.length)
                    height: row.height
                    radius: root.desktop ? 0 : 9
                    color: !root.desktop && current ? KxTheme.goldFill : "transparent"
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.title
                    Accessible.selected: current
                    Accessible.onPressAction: root.selected(modelData.id)

                    KxText {
                        id: label

                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 12)
                        text: tab.modelData.title
                        textStyle: KxTextStyle { size: 15; weight: 700; color: "#ffa4aea7" }
                        color: tab.current ? KxTheme.gold : KxTheme.textMuted
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                    Rectangle {
                        visible: root.desktop && tab.current
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: 3
                        radius: 1.5
                        color: KxTheme.gold
                    }
                    TapHandler { onTapped: root.selected(tab.modelData.id) }
                }
            }
        }
    }
}
