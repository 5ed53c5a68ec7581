import QtQuick

// Holds one view at its natural size, so that a row or column around it does not stretch it.
Item {
    id: root

    property Item child: null

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight

    onChildChanged: if (child) {
        child.parent = root
        child.x = 0
        child.y = 0
        child.width = Qt.binding(() => child.implicitWidth)
        child.height = Qt.binding(() => child.implicitHeight)
    }
}
