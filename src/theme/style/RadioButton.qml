import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import Tavirelo

// A ring in the strong border colour, gold when selected.
T.RadioButton {
    id: control

    readonly property color fill: KxTheme.radioFill({ selected: checked })

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 10
    font: KxTextStyles.itemTitle.font

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 20
        implicitHeight: 20
        radius: 10
        color: KxTheme.transparent
        border.width: 2
        border.color: control.fill

        Rectangle {
            anchors.centerIn: parent
            visible: control.checked
            width: 10
            height: 10
            radius: 5
            color: control.fill
        }
    }

    contentItem: CheckLabel {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.enabled ? KxTheme.textPrimary : KxTheme.textFaint
    }
}
