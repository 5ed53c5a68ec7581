import QtQuick

// A poster-shaped placeholder: a 2:3 block over a short title bar. Takes the parent's width unless a
// width is given.
Column {
    id: root

    property real aspectRatio: 2 / 3
    property real radius: 12

    width: parent ? parent.width : 0
    spacing: 8

    KxSkeleton {
        width: root.width
        height: root.width / root.aspectRatio
        radius: root.radius
    }
    KxSkeleton {
        width: root.width * 0.8
        height: 12
        radius: 4
    }
}
