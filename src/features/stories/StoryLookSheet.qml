import QtQuick
import QtQuick.Controls
import Tavirelo

// The reader's look sheet: font size, typeface, weight, text colour and background theme. Every change goes
// at once to the reader through the callbacks (which apply and store it); the sheet shows what it is given,
// so the new choice shows as soon as the reader hands it back. A style is { face, weight, theme, textColor }
// of stored names.
Flickable {
    id: root

    property var readerStyle: ({ face: "macDinh", weight: "thuong", theme: "toi", textColor: "theoNen" })
    property real fontSize: 18
    property var styleAction: null     // (style)
    property var fontSizeAction: null  // (size)

    readonly property var resolved: StoryReaderLook.resolve(readerStyle)

    function setSize(size) {
        if (fontSizeAction)
            fontSizeAction(StoryReaderLook.clampFontSize(size))
    }
    function change(key, name) {
        const next = Object.assign({}, readerStyle)
        next[key] = name
        if (styleAction)
            styleAction(next)
    }

    objectName: "story-look-sheet"
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    component SectionTitle: Text {
        color: KxTheme.textSoft
        font.family: "BeVietnamPro"
        font.pixelSize: 14
        font.weight: 700
    }

    component RoundIcon: StoryTap {
        property string svg
        implicitWidth: 40
        implicitHeight: 40
        radius: 20
        background: Rectangle {
            radius: 20
            color: KxTheme.surfaceHigh
            border.width: 1
            border.color: KxTheme.border
        }
        contentItem: Item {
            KxIcon {
                anchors.centerIn: parent
                svg: parent.parent.svg
                size: 20
                color: KxTheme.textPrimary
            }
        }
    }

    component StyleChip: StoryTap {
        id: chip
        property bool selected: false
        property string family
        property int weight: 400
        implicitHeight: 38
        implicitWidth: chipText.implicitWidth + 28
        radius: 10
        background: Rectangle {
            radius: 10
            color: chip.selected ? KxTheme.goldFill : KxTheme.surface
            border.width: 1
            border.color: chip.selected ? KxTheme.gold : KxTheme.border
        }
        contentItem: Item {
            Text {
                id: chipText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: chip.label
                color: chip.selected ? KxTheme.gold : KxTheme.textPrimary
                font.family: chip.family
                font.weight: chip.weight
                font.pixelSize: 14
            }
        }
    }

    component Swatch: StoryTap {
        id: swatch
        property bool selected: false
        property color fill
        property color ink
        property string sample: "Aa"
        property string caption
        implicitWidth: 64
        implicitHeight: 74
        radius: 8
        contentItem: Column {
            spacing: 6
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 44
                height: 44
                radius: 22
                color: swatch.fill
                border.width: swatch.selected ? 3 : 1
                border.color: swatch.selected ? KxTheme.gold : KxTheme.borderStrong
                Text {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: swatch.sample
                    color: swatch.ink
                    font.family: "BeVietnamPro"
                    font.pixelSize: 15
                    font.weight: 700
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: swatch.caption
                color: swatch.selected ? KxTheme.gold : KxTheme.textMuted
                font.family: "BeVietnamPro"
                font.pixelSize: 11
            }
        }
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Text {
            objectName: "story-font-size-label"
            textFormat: Text.PlainText
            text: "Cỡ chữ: " + Math.round(root.fontSize)
            color: KxTheme.textPrimary
            font.family: "BeVietnamPro"
            font.pixelSize: 15
            font.weight: 700
        }
        Row {
            width: parent.width
            spacing: 12
            RoundIcon {
                objectName: "story-font-down"
                svg: KxIcons.minus
                label: "Giảm cỡ chữ"
                action: () => root.setSize(root.fontSize - 1)
            }
            Slider {
                objectName: "story-font-slider"
                width: parent.width - 2 * 40 - 2 * 12
                anchors.verticalCenter: parent.verticalCenter
                from: 14
                to: 28
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: root.fontSize
                onMoved: root.setSize(value)
                Accessible.name: "Cỡ chữ"
            }
            RoundIcon {
                objectName: "story-font-up"
                svg: KxIcons.plus
                label: "Tăng cỡ chữ"
                action: () => root.setSize(root.fontSize + 1)
            }
        }

        SectionTitle { text: "Phông chữ" }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: StoryReaderLook.faces
                delegate: StyleChip {
                    required property var modelData
                    objectName: "story-face-" + modelData.name
                    label: modelData.label
                    family: modelData.family
                    selected: root.readerStyle.face === modelData.name
                    action: () => root.change("face", modelData.name)
                }
            }
        }

        SectionTitle { text: "Độ đậm" }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: StoryReaderLook.weights
                delegate: StyleChip {
                    required property var modelData
                    objectName: "story-weight-" + modelData.name
                    label: modelData.label
                    family: modelData.family
                    weight: modelData.weight
                    selected: root.readerStyle.weight === modelData.name
                    action: () => root.change("weight", modelData.name)
                }
            }
        }

        SectionTitle { text: "Màu chữ" }
        Flow {
            width: parent.width
            spacing: 4
            Repeater {
                model: StoryReaderLook.textColors
                delegate: Swatch {
                    required property var modelData
                    objectName: "story-textcolor-" + modelData.name
                    label: "Màu chữ " + modelData.label
                    caption: modelData.label
                    fill: root.resolved.background
                    ink: modelData.color !== null && modelData.color !== undefined ? modelData.color : root.resolved.body
                    sample: modelData.name === "theoNen" ? "A" : "Aa"
                    selected: root.readerStyle.textColor === modelData.name
                    action: () => root.change("textColor", modelData.name)
                }
            }
        }

        SectionTitle { text: "Màu nền" }
        Flow {
            width: parent.width
            spacing: 4
            Repeater {
                model: StoryReaderLook.themes
                delegate: Swatch {
                    required property var modelData
                    objectName: "story-theme-" + modelData.name
                    label: "Nền " + modelData.label
                    caption: modelData.label
                    fill: modelData.background
                    ink: modelData.body
                    selected: root.readerStyle.theme === modelData.name
                    action: () => root.change("theme", modelData.name)
                }
            }
        }
    }
}
