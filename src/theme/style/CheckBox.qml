import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import Tavirelo

// A radius-4 box with a 1.5 px side, filled gold with a dark check mark when checked.
T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 10
    font: KxTextStyles.itemTitle.font

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 4
        color: KxTheme.checkboxFill({ selected: control.checkState !== Qt.Unchecked })
        border.width: control.checkState === Qt.Unchecked ? 1.5 : 0
        border.color: KxTheme.borderStrong

        KxIcon {
            anchors.centerIn: parent
            visible: control.checkState === Qt.Checked
            svg: KxIcons.check
            size: 14
            color: KxTheme.textOnGold
        }
        Rectangle {
            anchors.centerIn: parent
            visible: control.checkState === Qt.PartiallyChecked
            width: 10
            height: 2
            color: KxTheme.textOnGold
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
