import QtQuick
import Tavirelo

// The TV frame: the side menu, then the page, driven by the remote. Back from the page moves the focus to
// the menu; back in the menu away from home goes home and holds the focus on the home item for 800 ms;
// at home one back shows the exit hint for 2 s and a second back within that time asks to exit.
Rectangle {
    id: root

    property int selectedIndex: -1
    property var destinations: []
    property Item content: null

    readonly property int homeIndex: {
        for (let i = 0; i < destinations.length; ++i) {
            if (destinations[i].id === "home")
                return i
        }
        return -1
    }
    readonly property bool atHome: homeIndex < 0 || selectedIndex === homeIndex
    readonly property bool contentFocused: contentScope.activeFocus
    property bool exitArmed: false
    property int holdIndex: -1
    readonly property alias exitTimer: exitTimer
    readonly property alias holdTimer: holdTimer
    readonly property alias sidebar: sidebar

    signal itemSelected(int index)
    // A second back at home: the application should close.
    signal exitRequested()

    function isBackKey(key) {
        return key === Qt.Key_Back || key === Qt.Key_Escape
    }

    function disarm() {
        exitTimer.stop()
        exitArmed = false
    }

    function stopHold() {
        holdTimer.stop()
        holdIndex = -1
    }

    // True when the back was dealt with, false when the application should close.
    function sidebarBack() {
        if (atHome && exitArmed)
            return false
        if (atHome) {
            exitArmed = true
            exitTimer.restart()
            return true
        }
        disarm()
        itemSelected(homeIndex)
        holdIndex = homeIndex
        holdTimer.restart()
        KxTvSidebars.focusIndex(homeIndex)
        Qt.callLater(() => {
            if (root.holdIndex >= 0)
                KxTvSidebars.focusIndex(root.holdIndex)
        })
        return true
    }

    color: KxTheme.background

    Component.onDestruction: {
        exitTimer.stop()
        holdTimer.stop()
    }

    Timer {
        id: exitTimer
        objectName: "kx-tv-exit-timer"
        interval: 2000
        onTriggered: root.disarm()
    }

    Timer {
        id: holdTimer
        objectName: "kx-tv-hold-timer"
        interval: 800
        onTriggered: root.stopHold()
    }

    FocusScope {
        id: sidebarScope
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: sidebar.width
        activeFocusOnTab: false

        KxTvSidebar {
            id: sidebar
            objectName: "kx-tv-sidebar"
            height: parent.height
            selectedIndex: root.selectedIndex
            destinations: root.destinations
            onItemSelected: index => root.itemSelected(index)
            onKeyDown: key => {
                if (!root.isBackKey(key))
                    root.stopHold()
            }
        }

        Keys.onPressed: event => {
            if (root.isBackKey(event.key)) {
                event.accepted = true
                if (event.isAutoRepeat)
                    return
                if (!root.sidebarBack()) {
                    root.disarm()
                    root.exitRequested()
                }
                return
            }
            root.stopHold()
            if (event.key === Qt.Key_Right) {
                const first = KxFocus.firstFocusableIn(contentScope)
                if (first) {
                    first.forceActiveFocus(Qt.TabFocusReason)
                    event.accepted = true
                }
            }
        }
        Keys.onReleased: event => event.accepted = root.isBackKey(event.key)
    }

    FocusScope {
        id: contentScope
        objectName: "kx-tv-content"
        anchors { left: sidebarScope.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        activeFocusOnTab: false

        onActiveFocusChanged: {
            if (!activeFocus)
                return
            root.disarm()
            const held = root.holdIndex
            if (held >= 0) {
                Qt.callLater(() => {
                    if (root.holdIndex === held)
                        KxTvSidebars.focusIndex(held)
                })
            }
        }

        Keys.onPressed: event => {
            if (root.isBackKey(event.key) && !event.isAutoRepeat)
                event.accepted = KxTvSidebars.focusSelected()
        }

        KxContentSlot {
            anchors.fill: parent
            content: root.content
        }
    }

    Rectangle {
        objectName: "kx-tv-exit-hint"
        visible: root.exitArmed
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 48 }
        width: hint.implicitWidth + 56
        height: hint.implicitHeight + 28
        radius: 999
        color: "#ff1e2a22"
        border.width: 2
        border.color: KxTheme.gold

        KxText {
            textStyle: KxTextStyle { size: 18; weight: 600; color: KxTheme.textPrimary }
            id: hint
            anchors.centerIn: parent
            text: "Bấm Back lần nữa để thoát"
        }

        Accessible.role: Accessible.AlertMessage
        Accessible.name: hint.text
    }
}
