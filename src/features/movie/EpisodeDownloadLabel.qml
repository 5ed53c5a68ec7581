import QtQuick
import Tavirelo

// The text of one episode's download ("Đã tải", "Đang tải 40%", "Tạm dừng 40%", "Chờ tải") on one line:
// green once completed, gold while downloading, grey otherwise.
//
// Properties:
//   downloadState  { status, label } of the title's downloads provider; null shows an empty text
//   fontSize       the text's size
//   status         (read-only) the state's status, "" without one
Text {
    id: root

    property var downloadState: null
    property real fontSize: 14

    readonly property string status: downloadState ? downloadState.status : ""

    text: downloadState && downloadState.label ? downloadState.label : ""
    textFormat: Text.PlainText
    wrapMode: Text.NoWrap
    maximumLineCount: 1
    font.family: "BeVietnamPro"
    font.pixelSize: fontSize
    font.weight: Font.DemiBold
    color: status === "completed" ? KxTheme.green : status === "downloading" ? KxTheme.gold : KxTheme.textMuted
}
