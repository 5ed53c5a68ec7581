import QtQuick
import Tavirelo

// One of a comment's small text actions ("Thích · 3", "Trả lời", "Báo cáo", "Xóa", the replies link): at
// least 32 × 32 to press, in the colour given, with the focus ring when reached by keyboard.
KxTvFocusable {
    id: root

    property string label
    property color color: KxTheme.textFaint
    property real fontSize: 12

    implicitWidth: Math.max(32, labelText.implicitWidth + 8)
    implicitHeight: 32
    radius: 6
    ringWidth: 2
    ringGap: 1
    semanticLabel: label
    Accessible.role: Accessible.Button

    contentItem: Item {
        KxText {
            id: labelText

            anchors.centerIn: parent
            text: root.label
            textStyle: KxTextStyle { size: root.fontSize; weight: 600; color: root.color }
            Accessible.ignored: true
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
