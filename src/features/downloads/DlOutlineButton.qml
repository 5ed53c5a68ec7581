import QtQuick
import Tavirelo

// The sheets' second button: outlined, its label on at most two lines; grey without an action.
Rectangle {
    id: button

    property string label
    property var action: null
    readonly property bool enabled_: action !== null

    implicitHeight: 46
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: enabled_ ? KxTheme.borderStrong : KxTheme.border

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (enabled_) action()

    DlText {
        anchors.centerIn: parent
        width: button.width - 24
        text: button.label
        size: 14
        maximumLineCount: 2
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        color: button.enabled_ ? KxTheme.textPrimary : KxTheme.textFaint
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.enabled_
        cursorShape: Qt.PointingHandCursor
        onClicked: button.action()
    }
}
