import QtQuick
import Tavirelo

// Links in a rounded card, a 1-pixel divider between neighbours. A row runs its link's action, else opens
// its route through `openAction`; a link with neither is inert. The label names the group for screen
// readers only.
//
//     AccountLinkList { label: "Công cụ"; links: [{ label, icon, hint, route }, { label, icon, action }] }
Rectangle {
    id: root

    property string label
    property var links: []
    property var openAction: null

    implicitHeight: column.implicitHeight
    radius: 14
    color: KxTheme.surface
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    KxRoundedClip {
        width: parent.width
        height: column.implicitHeight
        radius: root.radius

        Column {
            id: column
            width: parent.width

            Repeater {
                model: root.links

                Rectangle {
                    id: row

                    required property var modelData
                    required property int index

                    readonly property var run: modelData.action ? modelData.action
                                               : modelData.route ? () => { if (root.openAction) root.openAction(modelData.route) }
                                               : null
                    readonly property string hint: modelData.hint ?? ""

                    objectName: "account-link-" + (modelData.route ?? modelData.label)
                    width: column.width
                    height: Math.max(52, labelText.implicitHeight + 24)
                    color: hover.hovered && run ? KxTheme.surfaceHigh : "transparent"

                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 1
                        color: KxTheme.borderSoft
                    }
                    KxIcon {
                        id: icon
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        svg: row.modelData.icon ?? ""
                        size: 20
                        color: KxTheme.textMuted
                    }
                    KxText {
                        id: labelText
                        anchors { left: icon.right; leftMargin: 12; right: hintText.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        text: row.modelData.label
                        elide: Text.ElideRight
                        font.pixelSize: 14
                    }
                    KxText {
                        id: hintText
                        objectName: "account-link-hint"
                        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                        visible: row.hint !== ""
                        width: row.hint !== "" ? implicitWidth : 0
                        text: row.hint
                        color: KxTheme.textMuted
                        font.pixelSize: 13
                    }
                    HoverHandler { id: hover; cursorShape: row.run ? Qt.PointingHandCursor : Qt.ArrowCursor }
                    TapHandler { enabled: row.run !== null; onTapped: row.run() }

                    Accessible.role: Accessible.Button
                    Accessible.name: row.hint !== "" ? row.modelData.label + ", " + row.hint : row.modelData.label
                    Accessible.onPressAction: if (row.run) row.run()
                }
            }
        }
    }
}
