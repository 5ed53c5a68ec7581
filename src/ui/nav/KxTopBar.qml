import QtQuick
import QtQuick.Controls
import Tavirelo

// A page's top bar: back, the title and the page's own action views. Without a back action, back pops
// the nearest stack of pages when it can.
Rectangle {
    id: root

    property string title
    property var backAction: null
    default property list<Item> actions

    function goBack() {
        if (backAction)
            backAction()
        else if (root.StackView.view && root.StackView.view.depth > 1)
            root.StackView.view.pop()
        else if (parent && parent.StackView.view && parent.StackView.view.depth > 1)
            parent.StackView.view.pop()
    }

    implicitHeight: 60
    color: KxTheme.background
    Behavior on color { ColorAnimation { duration: 200 } }

    Row {
        anchors { fill: parent; leftMargin: 16; topMargin: 12; rightMargin: 16; bottomMargin: 4 }
        spacing: 4

        KxIconButton {
            id: back
            anchors.verticalCenter: parent.verticalCenter
            icon: KxIcons.back
            label: "Quay lại"
            size: 44
            iconSize: 22
            color: KxTheme.textPrimary
            action: () => root.goBack()
        }
        KxText {
            textStyle: KxTextStyle { size: 20; weight: 700; color: KxTheme.textPrimary }
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - back.width - actionRow.width - parent.spacing * 2
            text: root.title
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
        }
        Row {
            id: actionRow
            anchors.verticalCenter: parent.verticalCenter
            children: root.actions
        }
    }
}
