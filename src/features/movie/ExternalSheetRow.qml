import QtQuick
import Tavirelo

// A row of the external-player sheet: a rounded tile with a gold icon, its title and a line under it;
// without an action it is disabled and drawn at half opacity with a muted icon.
Rectangle {
    id: row

    property string icon
    property string title
    property string subtitle
    property var action: null

    width: parent ? parent.width : 0
    height: rowColumn.implicitHeight + 24
    radius: 14
    color: hover.hovered && action ? KxTheme.surfaceHigh : KxTheme.surfaceLow
    border.width: 1
    border.color: KxTheme.borderSoft
    opacity: action ? 1 : 0.5
    activeFocusOnTab: action !== null
    Accessible.role: Accessible.Button
    Accessible.name: subtitle === "" ? title : title + ". " + subtitle
    Accessible.onPressAction: if (action) action()
    Keys.onReturnPressed: if (action) action()
    Keys.onSpacePressed: if (action) action()

    KxIcon {
        id: rowIcon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        svg: KxIcons[row.icon]
        size: 22
        color: row.action ? KxTheme.gold : KxTheme.textFaint
    }
    Column {
        id: rowColumn
        anchors.left: rowIcon.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KxText { width: parent.width; text: row.title; textStyle: KxTextStyles.itemTitle; color: KxTheme.textPrimary; wrapMode: Text.Wrap }
        KxText { width: parent.width; text: row.subtitle; textStyle: KxTextStyles.itemMeta; visible: text !== ""; wrapMode: Text.Wrap }
    }
    HoverHandler { id: hover; enabled: row.action !== null; cursorShape: Qt.PointingHandCursor }
    TapHandler { enabled: row.action !== null; onTapped: row.action() }
}
