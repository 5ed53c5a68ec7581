import QtQuick
import QtQuick.Controls
import Tavirelo

// The drop-down of security questions: the suggested questions (values 0 to n-1), then "Tự đặt câu hỏi…"
// (value -1) for a question of the user's own. `changed` gives the value chosen.
ComboBox {
    id: root

    property var questions: []
    property int selected: 0
    property real fieldHeight: 48
    property real fontSize: 15
    property color fill: "#ff0e1510"
    property string accessibleLabel: "Câu hỏi"

    readonly property string customEntry: "Tự đặt câu hỏi…"

    signal changed(int value)

    objectName: "auth-question-picker"
    implicitHeight: fieldHeight
    model: questions.concat([customEntry])
    currentIndex: selected === -1 ? questions.length : selected
    horizontalPadding: 14
    // The style binds the left padding to `padding`, so it is set here too.
    leftPadding: horizontalPadding
    rightPadding: horizontalPadding + 26
    font: Qt.font({ family: "BeVietnamPro", pixelSize: fontSize })

    onActivated: index => {
        if (index < 0 || index > questions.length)
            return
        changed(index === questions.length ? -1 : index)
    }

    background: Rectangle {
        radius: 12
        color: root.fill
        border.width: 1
        border.color: root.visualFocus ? KxTheme.gold : KxTheme.border
    }

    contentItem: KxText {
        text: root.displayText
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        textStyle: KxTextStyle { size: root.fontSize }
    }

    indicator: KxIcon {
        x: root.width - width - root.horizontalPadding
        y: (root.height - height) / 2
        svg: AuthIcons.chevronDown
        size: 18
        color: KxTheme.textMuted
    }

    delegate: ItemDelegate {
        required property int index
        required property string modelData
        width: ListView.view ? ListView.view.width : root.width
        highlighted: root.highlightedIndex === index
        contentItem: KxText {
            text: modelData
            elide: Text.ElideRight
            maximumLineCount: 1
            textStyle: KxTextStyle { size: root.fontSize; weight: index === root.currentIndex ? 700 : 400 }
        }
        background: Rectangle { color: highlighted ? KxTheme.surfaceHigh : KxTheme.surface }
    }

    Accessible.name: accessibleLabel
}
