import QtQuick
import QtQuick.Templates as T

// Page transitions. On Windows the forward fade: the new page fades in while sliding in a little from
// the side, and the page below fades out (backwards on pop). Elsewhere the toolkit's usual slide.
// The fade is a plain animation: an opacity animator that starts and ends at 1 left the page at opacity 0
// under the threaded render loop.
T.StackView {
    id: control

    readonly property bool forwardFade: Qt.platform.os === "windows"
    readonly property real slide: forwardFade ? 60 : control.width
    readonly property int duration: forwardFade ? 250 : 400
    readonly property real direction: control.mirrored ? -1 : 1

    component Enter: Transition {
        id: enter
        property real from
        ParallelAnimation {
            XAnimator { from: enter.from; to: 0; duration: control.duration; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: control.forwardFade ? 0 : 1; to: 1; duration: control.duration; easing.type: Easing.OutCubic }
        }
    }
    component Exit: Transition {
        id: exit
        property real to
        ParallelAnimation {
            XAnimator { from: 0; to: exit.to; duration: control.duration; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 1; to: control.forwardFade ? 0 : 1; duration: control.duration; easing.type: Easing.OutCubic }
        }
    }

    pushEnter: Enter { from: control.direction * control.slide }
    pushExit: Exit { to: control.forwardFade ? 0 : -control.direction * control.slide }
    replaceEnter: Enter { from: control.direction * control.slide }
    replaceExit: Exit { to: control.forwardFade ? 0 : -control.direction * control.slide }
    popEnter: Enter { from: control.forwardFade ? 0 : -control.direction * control.slide }
    popExit: Exit { to: control.direction * control.slide }
}
