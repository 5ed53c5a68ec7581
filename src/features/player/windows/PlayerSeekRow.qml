import QtQuick
import Tavirelo

// The seek row of the bottom bar: the sword seek bar, 14 of space, then the total time. A tap seeks to its
// point; a drag moves only the shown position and seeks once at its end, to the last fraction it reached
// (also when it ends outside the bar). Without a known duration the bar stays empty and seeks nothing.
Item {
    id: root

    property var status: ({})
    // The running drag's fraction; null while no drag runs.
    property var dragFraction: null
    signal seekTo(real seconds)
    signal poke()

    readonly property real barHeight: 22
    readonly property real durationSec: status.durationSec || 0
    readonly property var view: PlayerBarRules.seekView(status, dragFraction)
    readonly property string clockText: KxFormat.clock(view.timeSec)

    function fractionAt(x) {
        return KiemGeometry.kiemFraction(x, bar.width, barHeight)
    }
    function seekToFraction(fraction) {
        const target = PlayerBarRules.seekTarget(fraction, durationSec)
        if (target !== undefined)
            root.seekTo(target)
    }

    implicitHeight: barHeight

    KiemTimeline {
        id: bar
        objectName: "seek-bar"
        anchors.left: parent.left
        anchors.right: total.left
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        height: root.barHeight
        value: root.view.fraction
        buffered: root.view.buffered
        playing: root.status.state === "playing"
        hiltLabel: root.clockText

        Accessible.role: Accessible.Slider
        Accessible.name: "Thanh tiến độ"
        Accessible.description: root.clockText

        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -6
            anchors.bottomMargin: -6
            cursorShape: Qt.PointingHandCursor
            preventStealing: true

            property real pressX: 0
            property bool dragging: false

            onPressed: mouse => {
                pressX = mouse.x
                dragging = false
            }
            onPositionChanged: mouse => {
                if (!dragging && Math.abs(mouse.x - pressX) < Qt.styleHints.startDragDistance)
                    return
                dragging = true
                root.dragFraction = root.fractionAt(mouse.x)
                root.poke()
            }
            onReleased: mouse => {
                if (!dragging) {
                    root.seekToFraction(root.fractionAt(mouse.x))
                    return
                }
                const last = root.dragFraction
                dragging = false
                root.dragFraction = null
                root.seekToFraction(last)
            }
            onCanceled: {
                dragging = false
                root.dragFraction = null
            }
        }
    }

    KxText {
        id: total
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: KxFormat.clock(root.durationSec)
        font.pixelSize: 13
        color: KxTheme.textMuted
    }
}
