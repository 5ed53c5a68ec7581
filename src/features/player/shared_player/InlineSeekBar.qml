import QtQuick
import Tavirelo

// The in-page player's sword seek bar, 40 px high: the blade 10 px below the top. A tap seeks to its
// point; a drag moves the shown position and seeks once at its end. While hovered or dragged with a known
// duration, the pointed time stands above the bar, over the thumbnail of that time when there is one.
Item {
    id: root

    property InlinePlayerModel model: null

    readonly property var status: model ? model.status : ({})
    readonly property real durationSec: status.durationSec || 0
    readonly property var dragFraction: model ? model.dragFraction : null
    readonly property var view: PlayerBarRules.seekView(status, dragFraction)
    readonly property real bladeHeight: 20
    property var hoverX: null

    readonly property var previewX: dragFraction !== null ? KiemGeometry.kiemX(dragFraction, width, bladeHeight) : hoverX
    readonly property real previewMs: previewX === null || durationSec <= 0 ? -1
        : SeekPreview.timeMs(width, durationSec, fractionAt(previewX) * width)
    readonly property var previewCue: previewMs >= 0 && model.hasThumbnails ? model.thumbnailAt(previewMs) : null
    readonly property string previewLabel: KxFormat.clock(Math.max(previewMs, 0) / 1000)

    function fractionAt(x) {
        return KiemGeometry.kiemFraction(x, width, bladeHeight)
    }

    objectName: "shared-inline-seekbar"
    implicitHeight: 40

    Accessible.role: Accessible.Slider
    Accessible.name: "Thanh tiến độ"
    Accessible.description: KxFormat.clock(view.timeSec)

    KiemTimeline {
        y: 10
        width: root.width
        height: root.bladeHeight
        value: root.view.fraction
        buffered: root.view.buffered
        playing: root.status.state === "playing"
    }

    HoverHandler {
        onPointChanged: root.hoverX = hovered ? Math.max(0, Math.min(point.position.x, root.width)) : null
        onHoveredChanged: {
            if (!hovered)
                root.hoverX = null
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true

        property real pressX: 0
        property bool dragging: false

        onPressed: mouse => {
            pressX = mouse.x
            dragging = false
        }
        onPositionChanged: mouse => {
            if (!dragging) {
                if (Math.abs(mouse.x - pressX) < Qt.styleHints.startDragDistance)
                    return
                dragging = true
                root.model.startDrag(root.fractionAt(pressX))
            }
            root.model.moveDrag(root.fractionAt(mouse.x))
        }
        onReleased: mouse => {
            if (dragging) {
                dragging = false
                root.model.endDrag()
            } else {
                root.model.tapSeekBar(root.fractionAt(mouse.x))
            }
        }
        onCanceled: {
            dragging = false
            root.model.cancelDrag()
        }
    }

    // 32 px above the bar's bottom, reaching above it; the pointer passes through.
    SharedText {
        objectName: "shared-inline-preview-time"
        visible: root.previewMs >= 0 && root.previewCue === null
        x: SeekPreview.left(root.width, root.previewX || 0, width)
        y: root.height - 32 - height
        width: 56
        height: 22
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.previewLabel
        size: 12
        weight: Font.DemiBold
        lineHeight: 1

        Rectangle {
            z: -1
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.62)
        }
    }
    SeekPreviewThumb {
        objectName: "shared-inline-preview-thumb"
        visible: root.previewCue !== null
        x: SeekPreview.left(root.width, root.previewX || 0, width)
        y: root.height - 32 - height
        width: 144
        cue: root.previewCue
        label: root.previewLabel
        headers: root.model ? root.model.mediaHeaders : ({})
    }
}
