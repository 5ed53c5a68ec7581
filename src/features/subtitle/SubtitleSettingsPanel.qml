import QtQuick
import QtQuick.Controls
import Tavirelo

// The player's subtitle panel: whether subtitles show, whether only the informational lines stay, and,
// where the episode's subtitles can be restyled, their look. It keeps no state: everything is drawn from
// the published subtitle style, and every control hands its change to the style controller at once.
// "Xong" emits `closed`.
Item {
    id: root

    // The episode's subtitles can be restyled (an HLS stream, or a separate subtitle file).
    property bool canStyle: false
    // The request carries a separate subtitle file, so the informational lines can be kept alone.
    property bool infoOnlyAvailable: false

    signal closed()

    readonly property var style: styleWatch.hasValue ? styleWatch.value : null
    readonly property string mode: style ? SubtitleStyleKit.currentMode(style, infoOnlyAvailable) : ""

    implicitWidth: 420
    implicitHeight: style ? card.height : loading.implicitHeight

    Watch { id: styleWatch; provider: "subtitleStyleProvider" }

    Column {
        id: loading

        objectName: "subtitle-panel-loading"
        visible: !root.style
        anchors.centerIn: parent
        padding: 24
        spacing: 8

        KxSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            color: KxTheme.gold
            semanticLabel: "Đang tải"
        }
        KxText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Đang tải"
            textStyle: KxTextStyle { size: 13; color: KxTheme.textMuted }
            Accessible.ignored: true
        }
    }

    Rectangle {
        id: card

        objectName: "subtitle-panel-desktop"
        visible: root.style !== null
        width: Math.min(420, root.width)
        height: Math.min(600, content.implicitHeight)
        radius: KxTheme.dialogRadius
        color: KxTheme.surface
        border.color: KxTheme.border

        Flickable {
            id: flick

            anchors.fill: parent
            clip: true
            contentHeight: content.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content

                width: flick.width
                padding: 16
                spacing: 12

                KxText {
                    width: content.width - 2 * content.padding
                    text: "Cài đặt phụ đề"
                    textStyle: KxTextStyle { size: 17; weight: Font.Bold }
                    Accessible.role: Accessible.Heading
                }

                SubtitleModeRow {
                    objectName: "subtitle-mode-row"
                    width: content.width - 2 * content.padding
                    modes: SubtitleStyleKit.offeredModes(root.infoOnlyAvailable)
                    current: root.mode
                    choose: name => SubtitleStyleKit.setMode(root, root.style, name)
                }

                KxText {
                    objectName: root.infoOnlyAvailable ? "subtitle-info-only-note" : "subtitle-info-only-unavailable"
                    visible: !root.infoOnlyAvailable || root.mode === "infoOnly"
                    width: content.width - 2 * content.padding
                    wrapMode: Text.WordWrap
                    text: root.infoOnlyAvailable
                          ? "Ẩn lời thoại, chỉ giữ chữ thông tin (tên nhân vật, địa danh, lời bài hát...) đúng kiểu gốc của tập."
                          : "Tập này chỉ có phụ đề nhúng nên không có mức \"Chỉ thông tin\"."
                    textStyle: KxTextStyle { size: 12; color: KxTheme.textMuted; lineHeight: 1.4 }
                }

                SubtitleMkvNote {
                    visible: !root.canStyle
                    width: content.width - 2 * content.padding
                    pointToHls: true
                }

                Loader {
                    active: root.canStyle && root.mode === "full"
                    visible: active
                    width: content.width - 2 * content.padding
                    sourceComponent: SubtitleStyleEditor {
                        style: root.style
                        onResetRequested: SubtitleStyleKit.reset(root)
                        onDone: root.closed()
                    }
                }
            }
        }
    }
}
