import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import Tavirelo

// A gold track with a dark thumb when on; the border colour with a muted thumb when off.
T.Switch {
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
        implicitWidth: 44
        implicitHeight: 24
        radius: 12
        color: KxTheme.switchTrack({ selected: control.checked })

        Rectangle {
            x: Math.max(3, Math.min(parent.width - width - 3, control.visualPosition * parent.width - width / 2))
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: KxTheme.switchThumb({ selected: control.checked })
            Behavior on x { enabled: !control.down; NumberAnimation { duration: 120 } }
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
