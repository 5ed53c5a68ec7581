import QtQuick
import Tavirelo

// A one-line status of a TV page: the given icon, else a gold spinner while busy, else a check, then the
// text, which wraps when the line is given a width. Screen readers announce each change.
Item {
    id: root

    property string text
    property string icon
    property color colour: KxTheme.gold
    property bool busy: false

    readonly property bool spinning: icon === "" && busy

    implicitWidth: 30 + label.implicitWidth
    implicitHeight: Math.max(20, label.implicitHeight)

    KxIcon {
        objectName: "tv-status-icon"
        y: (root.height - height) / 2
        visible: !root.spinning
        svg: root.icon !== "" ? root.icon : KxIcons.check
        size: 20
        color: root.colour
    }
    KxSpinner {
        objectName: "tv-status-spinner"
        y: (root.height - height) / 2
        visible: root.spinning
        size: 20
        color: KxTheme.gold
    }
    KxText {
        id: label
        x: 30
        width: root.width - x
        y: (root.height - height) / 2
        text: root.text
        wrapMode: Text.Wrap
        textStyle: KxTextStyle { size: 16; color: KxTheme.textSoft }
    }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
