import QtQuick
import Tavirelo

// One seek thumbnail over a seek bar: the cue's rectangle of its sprite image filling a black box `width`
// wide with rounded corners and a thin light edge, and under it the pointed time in a small dark pill. The
// box stays black while the sprite loads or when it fails. The caller places it and keeps it from taking the
// pointer.
Column {
    id: root

    property var cue: null           // {image, x, y, w, h}; 160 × 90 without a rectangle
    property string label            // the pointed time, formatted by the caller
    property var headers: ({})       // the stream's request headers, sent with the sprite's request

    readonly property real cueW: cue && cue.w > 0 ? cue.w : 160
    readonly property real cueH: cue && cue.h > 0 ? cue.h : 90
    readonly property real spriteScale: width / cueW

    width: 192
    spacing: 6

    Rectangle {
        objectName: "seek-preview"
        width: root.width
        height: root.cueH * root.spriteScale
        radius: 6
        color: "black"

        KxRoundedClip {
            anchors.fill: parent
            radius: 6

            // The whole sprite, scaled and moved so that exactly the cue's rectangle fills the box.
            Image {
                objectName: "seek-preview-sprite"
                x: -(root.cue ? root.cue.x : 0) * root.spriteScale
                y: -(root.cue ? root.cue.y : 0) * root.spriteScale
                width: implicitWidth * root.spriteScale
                height: implicitHeight * root.spriteScale
                source: root.cue ? SeekPreview.spriteSource(root.cue.image, root.headers || {}) : ""
                asynchronous: true
                smooth: true
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: time.implicitWidth + 16
        height: time.implicitHeight + 6
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.62)

        KxText {
            id: time
            anchors.centerIn: parent
            text: root.label
            font.pixelSize: 13
            font.weight: 600
            color: "white"
        }
    }
}
