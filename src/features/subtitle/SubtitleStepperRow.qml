import QtQuick
import QtQuick.Layouts
import Tavirelo

// One number of the style: the label over its range, the quick picks, then − value +. The buttons are
// never disabled: the style controller clamps, so the value shown stays inside the range.
RowLayout {
    id: root

    // { field, label, hint, step, quickPicks: [{ label, value }] }
    property var stepper
    property real value
    // pick(value) sets the number; stepBy(+1 or −1) moves it one step.
    property var pick: value => {}
    property var stepBy: direction => {}

    readonly property string valueText: SubtitleStyleKit.formatField(stepper.field, value)

    objectName: "stepper-" + stepper.field
    spacing: 4

    Column {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        spacing: 2

        KxText {
            width: parent.width
            text: root.stepper.label
            wrapMode: Text.WordWrap
            textStyle: KxTextStyle { size: 13; weight: Font.DemiBold }
        }
        KxText {
            width: parent.width
            text: root.stepper.hint
            wrapMode: Text.WordWrap
            textStyle: KxTextStyle { size: 11; color: KxTheme.textFaint }
        }
    }

    Repeater {
        model: root.stepper.quickPicks

        KxOutlineButton {
            required property var modelData

            objectName: "stepper-pick"
            label: modelData.label
            size: KxButtonSize.small
            buttonHeight: 26
            paddingX: 7
            fontSize: 11
            radius: 8
            action: () => root.pick(modelData.value)
        }
    }

    KxOutlineButton {
        objectName: "stepper-minus"
        Layout.preferredWidth: 32
        Layout.leftMargin: 2
        label: "−"
        semanticLabel: "Giảm " + root.stepper.label
        size: KxButtonSize.small
        buttonHeight: 32
        paddingX: 0
        fontSize: 16
        radius: 8
        action: () => root.stepBy(-1)
    }

    Text {
        objectName: "stepper-value"
        Layout.preferredWidth: 58
        text: root.valueText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.family: "BeVietnamPro"
        font.pixelSize: 13
        font.weight: Font.Bold
        color: KxTheme.gold
        Accessible.role: Accessible.StaticText
        Accessible.name: root.stepper.label + ": " + root.valueText
    }

    KxOutlineButton {
        objectName: "stepper-plus"
        Layout.preferredWidth: 32
        label: "+"
        semanticLabel: "Tăng " + root.stepper.label
        size: KxButtonSize.small
        buttonHeight: 32
        paddingX: 0
        fontSize: 16
        radius: 8
        action: () => root.stepBy(1)
    }
}
