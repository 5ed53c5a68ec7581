import QtQuick
import Tavirelo

// The remote's keys on a TV story view: the arrows walk the view's controls in reading order (a grid
// handles its own arrows first), Back leaves unless `backAction` says it dealt with it.
QtObject {
    id: root

    required property Item view
    property var backAction: null

    function isBack(event) {
        return event.key === Qt.Key_Back || event.key === Qt.Key_Escape
    }
    // True when the key was one of the remote's navigation keys and was dealt with.
    function handle(event) {
        if (isBack(event)) {
            if (backAction)
                backAction()
            return true
        }
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Left)
            return KxFocus.stepFocusWithin(view, false) || true
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Right)
            return KxFocus.stepFocusWithin(view, true) || true
        return false
    }
}
