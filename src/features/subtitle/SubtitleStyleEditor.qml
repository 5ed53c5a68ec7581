import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavirelo

// The look of the subtitles, desktop form: the font, the five numeric rows, the text and outline colours,
// then "Mặc định" (resetRequested) and "Xong" (done). Each control changes the style it was built from.
Column {
    id: root

    // The published style, as subtitleStyleProvider gives it to QML.
    property var style

    signal resetRequested()
    signal done()

    spacing: 10

    Column {
        width: root.width
        spacing: 6

        KxText {
            text: "Phông chữ"
            textStyle: KxTextStyle { size: 13; weight: Font.DemiBold; color: KxTheme.textSoft }
        }

        ComboBox {
            id: fonts

            objectName: "subtitle-font-dropdown"
            width: root.width
            implicitHeight: 38
            model: SubtitleStyleKit.fontChoices(root.style.fontFamily)
            currentIndex: model.indexOf(root.style.fontFamily)
            leftPadding: 12
            rightPadding: 36
            font: Qt.font({ family: "BeVietnamPro", pixelSize: 13 })
            onActivated: index => {
                if (index >= 0)
                    SubtitleStyleKit.setText(root, root.style, "fontFamily", model[index])
            }

            Accessible.name: "Phông chữ"

            background: Rectangle {
                radius: 10
                color: KxTheme.surfaceLow
                border.width: 1
                border.color: fonts.visualFocus ? KxTheme.gold : KxTheme.border
            }
            contentItem: KxText {
                text: fonts.displayText
                elide: Text.ElideRight
                maximumLineCount: 1
                verticalAlignment: Text.AlignVCenter
                textStyle: KxTextStyle { size: 13 }
            }
            indicator: KxIcon {
                x: fonts.width - width - 12
                y: (fonts.height - height) / 2
                svg: KxIcons.chevronRight
                rotation: 90
                size: 16
                color: KxTheme.textMuted
            }
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                width: ListView.view ? ListView.view.width : fonts.width
                highlighted: fonts.highlightedIndex === index
                contentItem: KxText {
                    text: modelData
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textStyle: KxTextStyle { size: 13; weight: index === fonts.currentIndex ? 700 : 400 }
                }
                background: Rectangle { color: highlighted ? KxTheme.surfaceHigh : KxTheme.surface }
            }
        }
    }

    Repeater {
        model: SubtitleStyleKit.stepperSpecs("desktop")

        SubtitleStepperRow {
            required property var modelData

            width: root.width
            stepper: modelData
            value: root.style[modelData.field === "timeOffset" ? "timeOffsetSec" : modelData.field]
            pick: value => SubtitleStyleKit.setField(root, root.style, modelData.field, value)
            stepBy: direction => SubtitleStyleKit.stepField(root, root.style, "desktop", modelData.field, direction)
        }
    }

    SubtitleSwatchRow {
        width: root.width
        label: "Màu chữ"
        swatches: SubtitleStyleKit.textSwatches
        current: root.style.color
        choose: color => SubtitleStyleKit.setText(root, root.style, "color", color)
    }

    SubtitleSwatchRow {
        width: root.width
        label: "Màu viền"
        swatches: SubtitleStyleKit.outlineSwatches
        current: root.style.outlineColor
        choose: color => SubtitleStyleKit.setText(root, root.style, "outlineColor", color)
    }

    RowLayout {
        width: root.width
        spacing: 10

        KxOutlineButton {
            objectName: "subtitle-reset"
            label: "Mặc định"
            size: KxButtonSize.small
            buttonHeight: 38
            fullWidth: true
            Layout.preferredWidth: 1
            action: () => root.resetRequested()
        }
        KxPrimaryButton {
            objectName: "subtitle-done"
            label: "Xong"
            size: KxButtonSize.small
            buttonHeight: 38
            fullWidth: true
            Layout.preferredWidth: 1
            action: () => root.done()
        }
    }

    KxText {
        width: root.width
        wrapMode: Text.WordWrap
        text: "Lưu trên máy này cho mọi tập có phụ đề rời · phím tắt: [ ] lệch thời gian ±0,1 giây, + − cỡ chữ"
        textStyle: KxTextStyle { size: 11; color: KxTheme.textFaint; lineHeight: 1.4 }
    }
}
