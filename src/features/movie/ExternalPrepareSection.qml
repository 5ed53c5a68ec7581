import QtQuick
import Tavirelo

// The server's preparation of one MKV file for an HLS episode: the start row (with the last preparation's
// error), or the followed status with its progress.
Column {
    id: section

    required property var model
    readonly property bool following: model.remuxState !== ""
    readonly property bool hasPercent: model.remuxPercent >= 0 && model.remuxState !== "cho"

    spacing: 8

    ExternalSheetRow {
        objectName: "external-prepare-start"
        visible: !section.following
        icon: "download"
        title: section.model.prepareError !== "" ? "Thử lại chuẩn bị file" : "Chuẩn bị file tải về"
        subtitle: "Máy chủ chuẩn bị một lần (vài phút), xong thì tải hoặc xem bằng VLC, PotPlayer đủ âm thanh và phụ đề."
        action: () => section.model.prepare()
    }
    KxText {
        objectName: "external-prepare-error"
        width: parent.width
        visible: !section.following && section.model.prepareError !== ""
        text: section.model.prepareError
        color: KxTheme.error
        wrapMode: Text.Wrap
    }
    Rectangle {
        objectName: "external-prepare-progress"
        visible: section.following
        width: parent.width
        height: progressColumn.implicitHeight + 28
        radius: 14
        color: KxTheme.surfaceLow
        border.width: 1
        border.color: KxTheme.borderSoft

        Column {
            id: progressColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8
            KxText {
                width: parent.width
                textStyle: KxTextStyles.itemTitle
                color: KxTheme.textPrimary
                wrapMode: Text.Wrap
                text: (section.model.remuxState === "dang-ghep" ? "Máy chủ đang chuẩn bị file…"
                       : section.model.remuxState === "dang-tai-len" ? "Máy chủ đang lưu file vào kho…"
                       : "Đang xếp hàng chuẩn bị file…")
                      + (section.hasPercent ? " " + section.model.remuxPercent + "%" : "")
            }
            ExternalProgressBar {
                width: parent.width
                fraction: section.hasPercent ? section.model.remuxPercent / 100 : -1
            }
            KxText { text: "Bạn có thể đóng bảng này và quay lại sau."; textStyle: KxTextStyles.itemMeta }
        }
    }
}
