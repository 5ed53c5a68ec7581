import QtQuick
import Tavirelo

// A title's description, trimmed, cut to maxLines with an ellipsis. When the text needs more lines than that
// at the present width, it and the line "Xem thêm" below it ("Thu gọn" once open) form one DetailTappable
// ("movie-description-tap", spoken "Xem thêm tóm tắt" or "Thu gọn tóm tắt") that opens and closes it;
// otherwise the text stands alone. The measure is always against maxLines, so an open long text keeps its
// "Thu gọn" line. An empty text shows nothing.
//
// Properties:
//   text         the description
//   textStyle    a KxTextStyle (size, weight, colour, line height) for the text
//   maxLines     lines shown while closed
//   toggleStyle  a KxTextStyle for the toggle line; null: gold, 13, semi-bold
//   shownText    (read-only) the trimmed text
//   expanded     (read-only) whether the whole text shows
//   overflows    (read-only) whether the text needs more than maxLines lines
Item {
    id: root

    property string text
    property KxTextStyle textStyle: KxTextStyles.synopsis
    property int maxLines: 4
    property KxTextStyle toggleStyle: null

    readonly property string shownText: text.trim()
    readonly property bool expanded: tap.open
    readonly property bool overflows: measure.truncated

    objectName: "movie-description"
    visible: shownText !== ""
    implicitWidth: body.implicitWidth
    implicitHeight: shownText === "" ? 0 : tap.implicitHeight

    component Body: Text {
        text: root.shownText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        font.family: root.textStyle.family
        font.weight: root.textStyle.weight
        font.pixelSize: root.textStyle.size
        color: root.textStyle.color
        lineHeightMode: root.textStyle.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: root.textStyle.lineHeight > 0 ? root.textStyle.lineHeight * root.textStyle.size : 1.0
    }

    // The same text at the same width, always closed: tells whether the text needs more than maxLines lines.
    Body {
        id: measure

        width: root.width
        maximumLineCount: root.maxLines
        visible: false
    }

    DetailTappable {
        id: tap

        property bool open: false

        objectName: "movie-description-tap"
        width: root.width
        action: root.overflows ? () => { tap.open = !tap.open } : null
        accessibleLabel: root.overflows ? (open ? "Thu gọn tóm tắt" : "Xem thêm tóm tắt") : ""
        radius: 6

        contentItem: Column {
            spacing: 4

            Body {
                id: body

                objectName: "movie-description-text"
                width: parent.width
                maximumLineCount: tap.open && root.overflows ? undefined : root.maxLines
            }
            Text {
                objectName: "movie-description-toggle"
                visible: root.overflows
                text: tap.open ? "Thu gọn" : "Xem thêm"
                textFormat: Text.PlainText
                font.family: "BeVietnamPro"
                font.weight: root.toggleStyle ? root.toggleStyle.weight : Font.DemiBold
                font.pixelSize: root.toggleStyle ? root.toggleStyle.size : 13
                color: root.toggleStyle ? root.toggleStyle.color : KxTheme.gold
            }
        }
    }
}
