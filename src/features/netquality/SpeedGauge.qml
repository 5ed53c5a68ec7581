import QtQuick
import Tavirelo

// The 0–50 Mbps track: filled to the speed in its colour, a white marker at what the film needs. The page's
// gauge carries its scale underneath; the TV's is a bare track with a wider marker.
Item {
    id: root

    property real fraction: 0      // of the speed
    property real needFraction: 0
    property string needText
    property color fillColor: KxTheme.textFaint
    property bool tv: false

    implicitHeight: track.height + (tv ? 0 : 22)

    Accessible.role: Accessible.Indicator
    Accessible.name: "Thang so với mức phim cần " + needText + " Mbps"

    Rectangle {
        id: track
        objectName: "speed-gauge-track"
        width: parent.width
        height: root.tv ? 14 : 10
        radius: height / 2
        color: KxTheme.surfaceHigh

        Rectangle {
            objectName: "speed-gauge-fill"
            width: parent.width * root.fraction
            height: parent.height
            radius: parent.radius
            color: root.fillColor
        }
        Rectangle {
            objectName: "speed-gauge-marker"
            width: root.tv ? 3 : 2
            height: parent.height + 6
            y: -3
            x: Math.max(0, Math.min(parent.width - width, parent.width * root.needFraction - width / 2))
            color: "white"
        }
    }

    Item {
        visible: !root.tv
        anchors { top: track.bottom; topMargin: 6; left: parent.left; right: parent.right }

        KxText { text: "0"; font.pixelSize: 11; color: KxTheme.textFaint }
        KxText {
            id: needLabel
            text: "Phim cần " + root.needText
            font.pixelSize: 11
            color: KxTheme.textSoft
            x: Math.max(0, Math.min(parent.width - width, track.width * root.needFraction - 36))
        }
        KxText { anchors.right: parent.right; text: "50+"; font.pixelSize: 11; color: KxTheme.textFaint }
    }
}
