import QtQuick
import Tavirelo

// The player's volume: 110 wide from 0 to 100, a gold active track 4 high and a round knob. Dragging emits
// `moved` with each new value; the owner sets `value` from what it hears. It takes no keyboard focus.
Item {
    id: root

    property real value: 0
    signal moved(real value)

    readonly property real shown: Math.max(0, Math.min(100, isNaN(value) ? 0 : value))
    readonly property real knob: 12
    readonly property string spokenValue: Math.round(shown) + "%"
    property real last: NaN  // the value last emitted during this press

    function valueAt(x) {
        return Math.max(0, Math.min(100, (x - knob / 2) / (width - knob) * 100))
    }
    function follow(x) {
        const next = valueAt(x)
        if (next !== last) {
            last = next
            root.moved(next)
        }
    }
    implicitWidth: 110
    implicitHeight: 22

    Accessible.role: Accessible.Slider
    Accessible.name: "Âm lượng"
    Accessible.description: spokenValue

    Rectangle {
        x: root.knob / 2
        width: root.width - root.knob
        height: 4
        radius: 2
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(1, 1, 1, 0.22)

        Rectangle {
            objectName: "volume-active-track"
            width: parent.width * root.shown / 100
            height: parent.height
            radius: 2
            color: KxTheme.gold
        }
    }
    Rectangle {
        objectName: "volume-knob"
        width: root.knob
        height: root.knob
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: (root.width - root.knob) * root.shown / 100
        color: KxTheme.textPrimary
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        onPressed: mouse => {
            root.last = NaN
            root.follow(mouse.x)
        }
        onPositionChanged: mouse => root.follow(mouse.x)
    }
}
