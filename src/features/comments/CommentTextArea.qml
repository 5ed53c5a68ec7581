import QtQuick
import QtQuick.Controls
import Tavirelo

// A multi-line text box of the comments: the hint in muted grey, between `minLines` and `maxLines` lines high
// (longer text scrolls, the cursor kept in view), at most `maxLength` characters (longer input is cut), in the
// box of the standard inputs. `field` is the text input itself.
Rectangle {
    id: root

    property string hint
    property int maxLength: 1000
    property int minLines: 1
    property int maxLines: 4

    readonly property alias field: field
    readonly property real padding: field.topPadding + field.bottomPadding
    readonly property real line: Math.ceil(lineMetrics.lineSpacing)

    implicitHeight: Math.max(padding + minLines * line, Math.min(field.implicitHeight, padding + maxLines * line))
    radius: KxTheme.radius
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.inputBorder({ disabled: !field.enabled, focused: field.activeFocus })

    FontMetrics {
        id: lineMetrics
        font: field.font
    }

    Flickable {
        id: scroll

        // Scrolls just enough to show the box (the cursor) given in the field's coordinates.
        function reveal(box) {
            if (box.y < contentY)
                contentY = box.y
            else if (box.y + box.height > contentY + height)
                contentY = box.y + box.height - height
        }

        anchors.fill: parent
        contentWidth: width
        contentHeight: field.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        TextArea {
            id: field

            width: scroll.width
            placeholderText: root.hint
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            background: null
            Accessible.name: root.hint
            onTextChanged: if (length > root.maxLength) remove(root.maxLength, length)
            onCursorRectangleChanged: scroll.reveal(Qt.rect(cursorRectangle.x, cursorRectangle.y - topPadding,
                                                            cursorRectangle.width,
                                                            cursorRectangle.height + topPadding + bottomPadding))
        }
    }
}
