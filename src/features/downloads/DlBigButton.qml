import QtQuick
import Tavirelo

// The sheets' main button: gold while it can act or is busy, grey when disabled; a spinner while busy.
Rectangle {
    id: button

    property string label
    property var action: null
    property bool busy: false
    readonly property bool enabled_: action !== null && !busy

    implicitHeight: 50
    radius: 12
    color: enabled_ || busy ? KxTheme.gold : KxTheme.surfaceHigh

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (enabled_) action()

    DlText {
        anchors.centerIn: parent
        visible: !button.busy
        text: button.label
        size: 16
        font.weight: Font.Bold
        color: button.enabled_ ? KxTheme.textOnGold : KxTheme.textFaint
        width: Math.min(implicitWidth, button.width - 24)
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }
    KxSpinner {
        anchors.centerIn: parent
        visible: button.busy
        size: 18
        color: KxTheme.textOnGold
        semanticLabel: "Đang tải"
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.enabled_
        cursorShape: Qt.PointingHandCursor
        onClicked: button.action()
    }
}
