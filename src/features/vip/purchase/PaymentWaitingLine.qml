import QtQuick
import Tavirelo

// A gold spinner beside a line that says what the app is waiting for.
Item {
    id: root

    property string text
    property real fontSize: 13
    property real spinnerSize: 16
    property real gap: 10

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.gap

        KxSpinner {
            anchors.verticalCenter: parent.verticalCenter
            size: root.spinnerSize
            color: KxTheme.gold
        }
        VipText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, (root.width > 0 ? root.width : implicitWidth) - root.spinnerSize - root.gap)
            wrapMode: Text.Wrap
            size: root.fontSize
            color: KxTheme.textSoft
            text: root.text
        }
    }
}
