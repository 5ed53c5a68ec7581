import QtQuick
import Tavirelo

// The seek row of the bottom bar: the sword seek bar, 14 of space, then the total time. A tap seeks to its
// point; a drag moves only the shown position and seeks once at its end, to the last fraction it reached
// (also when it ends outside the bar). Without a known duration the bar stays empty and seeks nothing.
// With seek thumbnails, hovering or dragging shows the picture at the pointed time above the bar, with the time
// a tap there would seek to.
Item {
    id: root

    property var status: ({})
    // The running drag's fraction; null while no drag runs.
    property var dragFraction: null
    // ms => the thumbnail cue to show then; null without thumbnails.
    property var cueAt: null
    // The stream's request headers, for the thumbnails' sprite.
    property var headers: ({})
    // The pointer's x over the bar while thumbnails are there; null otherwise.
    property var hoverX: null
    signal seekTo(real seconds)
    signal poke()

    readonly property real barHeight: 22
    readonly property real durationSec: status.durationSec || 0
    readonly property var view: PlayerBarRules.seekView(status, dragFraction)
    readonly property string clockText: KxFormat.clock(view.timeSec)
    readonly property real previewWidth: 192
    readonly property var previewX: dragFraction !== null ? KiemGeometry.kiemX(dragFraction, bar.width, barHeight) : hoverX
    readonly property real previewMs: previewX === null || cueAt === null || durationSec <= 0 ? -1
        : SeekPreview.timeMs(bar.width, durationSec, fractionAt(previewX) * bar.width)
    readonly property var previewCue: previewMs >= 0 ? root.cueAt(previewMs) : null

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

        HoverHandler {
            enabled: root.cueAt !== null
            onPointChanged: root.hoverX = hovered ? point.position.x : null
            onHoveredChanged: {
                if (!hovered)
                    root.hoverX = null
            }
        }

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

    // Sits on the bar's track, its bottom 24 above the row's, and lets the pointer through. It floats above
    // the bar's own box, so it is a region of its own over the video.
    VideoOverlayRegion {
        x: bar.x + SeekPreview.left(bar.width, root.previewX || 0, root.previewWidth)
        y: root.height - 24 - height
        z: 1
        visible: root.previewCue !== null

        SeekPreviewThumb {
            width: root.previewWidth
            cue: root.previewCue
            label: KxFormat.clock(Math.max(root.previewMs, 0) / 1000)
            headers: root.headers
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
