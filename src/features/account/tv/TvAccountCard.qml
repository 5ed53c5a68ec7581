import QtQuick
import Tavirelo

// A rounded dark card of the TV account views: the title in the card's colour over the detail, and a note
// under them; empty texts are left out.
Rectangle {
    id: root

    property string title
    property string detail
    property string note
    property color titleColor: KxTheme.textPrimary
    property color detailColor: KxTheme.textMuted
    property real titleSize: 22

    implicitHeight: column.implicitHeight + 2 * 20
    radius: 18
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.border

    Column {
        id: column

        x: 22
        y: 20
        width: parent.width - 44
        spacing: 6

        KxText {
            objectName: "tv-card-title"
            width: parent.width
            text: root.title
            wrapMode: Text.Wrap
            textStyle: KxTextStyle { weight: 700; size: root.titleSize; color: root.titleColor }
        }
        KxText {
            objectName: "tv-card-detail"
            visible: root.detail !== ""
            width: parent.width
            text: root.detail
            wrapMode: Text.Wrap
            textStyle: KxTextStyle { size: 16; color: root.detailColor }
        }
        KxText {
            objectName: "tv-card-note"
            visible: root.note !== ""
            width: parent.width
            topPadding: 4
            text: root.note
            wrapMode: Text.Wrap
            textStyle: KxTextStyle { size: 14; color: KxTheme.textMuted; lineHeight: 1.3 }
        }
    }
}
