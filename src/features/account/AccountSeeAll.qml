import QtQuick
import Tavirelo

// The link under a pane to its full page: the label and " ›" in gold, at the right.
Item {
    id: root

    property string label
    property string location
    property var openAction: null

    objectName: "account-see-all-" + location
    implicitHeight: button.implicitHeight + 8

    KxButtonBase {
        id: button
        anchors { right: parent.right; bottom: parent.bottom }
        label: root.label + " ›"
        colors: KxButtonColors.text(false)
        size: KxButtonSize.small
        action: () => { if (root.openAction) root.openAction(root.location) }
    }
}
