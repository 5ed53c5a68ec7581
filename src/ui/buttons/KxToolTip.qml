import QtQuick
import QtQuick.Templates as T

// The kit's tooltip: main-colour small text on the border colour, radius 10. It adds nothing to the
// accessibility tree, since what it shows is already the label of the item it belongs to.
T.ToolTip {
    id: root

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 6
    implicitWidth: Math.ceil(contentItem.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.ceil(contentItem.implicitHeight) + topPadding + bottomPadding
    margins: 6
    padding: 8
    topPadding: 5
    bottomPadding: 5
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: KxText {
        text: root.text
        textStyle: KxTextStyles.itemMeta
        color: KxTheme.textPrimary
        Accessible.ignored: true
    }

    background: Rectangle {
        color: KxTheme.border
        radius: KxTheme.tooltipRadius
    }
}
