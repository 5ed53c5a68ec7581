import QtQuick
import Tavirelo

// The top bar of the comments page: back ("Quay lại"), the title (a heading on one line) with the subtitle
// under it when given, the trailing view at the end, and a thin line under the bar.
Rectangle {
    id: root

    property string title
    property string subtitle
    property var backAction: null
    default property alias trailing: trailingSlot.data

    objectName: "comments-page-header"
    implicitHeight: 64
    color: KxTheme.background

    Row {
        anchors { fill: parent; leftMargin: 8; rightMargin: 16 }
        spacing: 8

        KxIconButton {
            id: back

            objectName: "comments-back"
            anchors.verticalCenter: parent.verticalCenter
            icon: KxIcons.back
            label: "Quay lại"
            size: 44
            iconSize: 22
            color: KxTheme.textPrimary
            action: root.backAction
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - back.width - trailingSlot.width - 2 * parent.spacing
            spacing: 2

            KxText {
                objectName: "comments-page-title"
                width: parent.width
                text: root.title
                textStyle: KxTextStyle { size: 18; weight: 700; color: KxTheme.textPrimary }
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
            }
            KxText {
                objectName: "comments-page-subtitle"
                visible: root.subtitle !== ""
                width: parent.width
                text: root.subtitle
                textStyle: KxTextStyle { size: 12; color: KxTheme.textMuted }
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Item {
            id: trailingSlot

            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: KxTheme.borderSoft
    }
}
