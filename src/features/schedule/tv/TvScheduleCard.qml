import QtQuick
import Tavirelo

// A show of the TV schedule: the air time in gold when known, the title (three lines at most) and the
// meta line. Select opens the title page.
KxTvFocusable {
    id: root

    required property var show
    property var openAction: null

    objectName: "tv-schedule-show-" + show.movie.id
    padding: 0
    radius: 12
    focusScale: 1
    semanticLabel: show.movie.title
    action: () => { if (root.openAction) root.openAction(root.show.movie) }

    contentItem: Rectangle {
        implicitHeight: texts.implicitHeight + 24
        radius: 12
        color: KxTheme.surfaceHigh

        Column {
            id: texts

            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4

            KxText {
                visible: root.show.airTime !== null
                text: root.show.airTime ?? ""
                font.pixelSize: 15
                font.weight: Font.Bold
                color: KxTheme.gold
            }
            KxText {
                width: parent.width
                text: root.show.movie.title
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            KxText {
                width: parent.width
                visible: root.show.metaLine !== ""
                text: root.show.metaLine
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: KxTheme.textMuted
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
