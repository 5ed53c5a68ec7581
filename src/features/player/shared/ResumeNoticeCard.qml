import QtQuick
import QtQuick.Layouts
import Tavirelo

// The pill over the video after a resumed start: "Đang xem tiếp từ 12:34 ·" and the link "Xem từ đầu".
// The views show it for a while and hide it; the text elides when the pill is narrower than its content.
Rectangle {
    id: root

    property int seconds: 0
    property bool compact: false

    // "Xem từ đầu": the view seeks to the start and hides the notice.
    signal restartRequested()

    objectName: "resume-notice"
    implicitWidth: row.implicitWidth + 2 * paddingX
    implicitHeight: 40
    radius: height / 2
    color: "#eb0e1510"
    border.width: 1
    border.color: KxTheme.border

    readonly property int paddingX: compact ? 14 : 16

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: root.paddingX
        anchors.rightMargin: root.paddingX
        spacing: 6

        Text {
            objectName: "resume-notice-text"
            // Whole pixels: the row gives whole widths, and a fraction short would elide the text.
            Layout.fillWidth: true
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: PlayerCardText.resumeNotice(root.seconds) + " ·"
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "BeVietnamPro"
            font.weight: Font.DemiBold
            font.pixelSize: root.compact ? 12 : 13
            color: KxTheme.textPrimary
        }
        CardButton {
            objectName: "resume-notice-restart"
            label: "Xem từ đầu"
            link: true
            onTapped: root.restartRequested()
        }
    }
}
