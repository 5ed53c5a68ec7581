import QtQuick
import Tavirelo

// Why an episode's subtitles keep their own look, in a bordered box; with `pointToHls` it tells the
// viewer which quality choice can be restyled.
Rectangle {
    id: root

    property bool pointToHls: true

    objectName: "subtitle-mkv-note"
    implicitHeight: note.implicitHeight + 20
    radius: 10
    color: KxTheme.surfaceLow
    border.color: KxTheme.border

    KxText {
        id: note

        x: 12
        y: 10
        width: root.width - 24
        wrapMode: Text.WordWrap
        textFormat: Text.StyledText
        text: "<b>Bản MKV giữ đúng kiểu chữ gốc</b>" + (root.pointToHls
              ? " (phông, chú thích, hiệu ứng), nên chỉ bật/tắt được. Chọn &quot;HLS · chỉnh được phụ đề&quot; ở ô Chất lượng để chỉnh."
              : " (phông, chú thích, hiệu ứng), nên không chỉnh được kiểu phụ đề.")
        textStyle: KxTextStyle { size: 12; color: KxTheme.textSoft; lineHeight: 1.4 }
    }
}
