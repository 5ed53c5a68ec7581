import QtQuick
import Tavirelo

// The sword-shaped seek bar: a hilt on the left and a blade whose played part glows green, with a sheen
// that sweeps along the played part and a spark at the play position while `playing`. It takes no input:
// a screen that makes it interactive maps pointer positions with KiemGeometry.kiemFraction and places its
// previews at KiemGeometry.kiemX, with this bar's height. It fills the width it is given; its height is h.
Item {
    id: root

    // Played and buffered fractions: not a number counts as 0, others are clamped to 0..1.
    property real value: 0
    property real buffered: 0
    property bool playing: false
    // A short text shown in the hilt (the position's clock), and its style (12 px when none).
    property string hiltLabel
    property KxTextStyle hiltLabelStyle: null

    // The beat runs exactly while playing and shown, unless the platform asks to reduce animations; a stopped
    // beat keeps its phase, so the sheen and spark stop where they are.
    readonly property bool animating: playing && visible && !KxAccessibility.reduceMotion
    readonly property real phase: beat.phase

    implicitHeight: 22
    onAnimatingChanged: animating ? beat.chay() : beat.dung()
    Component.onCompleted: if (animating) beat.chay()
    Component.onDestruction: beat.dispose()

    NhipHoatHinh {
        id: beat
        period: 2400
    }

    // Larger than the bar, so that the glow and the spark's halo are not cut flat at its edges.
    KiemSword {
        objectName: "kiem-sword"
        anchors.fill: parent
        anchors.margins: -glowRoom
        glowRoom: KiemGeometry.kiemGlowRoom(root.height)
        value: root.value
        buffered: root.buffered
        phase: beat.phase
    }

    Item {
        width: KiemGeometry.kiemHilt(root.height)
        height: root.height
        visible: root.hiltLabel !== ""

        KiemHiltLabel {
            anchors.fill: parent
            text: root.hiltLabel
            textStyle: root.hiltLabelStyle
        }
    }
}
