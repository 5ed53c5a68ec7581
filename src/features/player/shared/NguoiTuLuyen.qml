import QtQuick
import Tavirelo

// The meditating figure of the cultivation badge, `size` square, in one colour: it glows brighter as
// `progress` (0 to 1) fills and flares with `glow` (0 to 1). Its beat of 3600 ms breathes and turns it while
// `playing` and shown, unless the platform asks to reduce animations; a stopped beat keeps its phase. Decorative: the
// badge speaks for it.
Item {
    id: root

    property real progress: 0
    property real glow: 0
    property bool playing: false
    property real size: 76
    property color color: KxTheme.gold

    readonly property bool animating: playing && visible && !KxAccessibility.reduceMotion
    readonly property real phase: beat.phase

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
    onAnimatingChanged: animating ? beat.chay() : beat.dung()
    Component.onCompleted: if (animating) beat.chay()
    Component.onDestruction: beat.dispose()

    NhipHoatHinh {
        id: beat
        period: 3600
    }

    // Larger than the figure's box: the aura reaches past the design square.
    NguoiTuLuyenCanvas {
        objectName: "nguoi-tu-luyen-canvas"
        anchors.fill: parent
        anchors.margins: -room
        room: Math.ceil(root.size * 0.06)
        progress: root.progress
        glow: root.glow
        phase: beat.phase
        playing: root.playing
        color: root.color
    }
}
