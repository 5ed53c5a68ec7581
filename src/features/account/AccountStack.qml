import QtQuick

// A column whose views are stretched to its width.
Column {
    id: stack

    onChildrenChanged: {
        for (let i = 0; i < children.length; ++i)
            children[i].width = Qt.binding(() => stack.width)
    }
}
