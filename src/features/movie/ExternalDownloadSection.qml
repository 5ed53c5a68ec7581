import QtQuick
import Tavirelo

// The episode's plain MKV download: its progress with a stop action, the finished file, or the start row
// with the last failure.
Column {
    id: section

    required property var model
    readonly property string status: model.downloadStatus
    readonly property bool running: status === "preparing" || status === "downloading"

    spacing: 8

    Rectangle {
        objectName: "external-download-progress"
        visible: section.running
        width: parent.width
        height: runningColumn.implicitHeight + 28
        radius: 14
        color: KxTheme.surfaceLow
        border.width: 1
        border.color: KxTheme.borderSoft

        Column {
            id: runningColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8
            KxText { width: parent.width; text: section.model.downloadHeading; textStyle: KxTextStyles.itemTitle; color: KxTheme.textPrimary; wrapMode: Text.Wrap }
            ExternalProgressBar { width: parent.width; fraction: section.model.downloadFraction }
            KxText {
                objectName: "external-download-cancel"
                text: "Dừng"
                color: KxTheme.error
                font.weight: Font.Bold
                Accessible.role: Accessible.Button
                Accessible.name: text
                TapHandler { onTapped: section.model.cancelDownload() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
    Rectangle {
        objectName: "external-download-done"
        visible: section.status === "done"
        width: parent.width
        height: doneColumn.implicitHeight + 28
        radius: 14
        color: KxTheme.greenFill
        border.width: 1
        border.color: KxTheme.greenBorder

        Column {
            id: doneColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 6
            KxText { text: "Đã tải xong"; textStyle: KxTextStyles.itemTitle; color: KxTheme.green }
            KxText { width: parent.width; text: section.model.downloadFilePath; textStyle: KxTextStyles.itemMeta; wrapMode: Text.WrapAnywhere; maximumLineCount: 3; elide: Text.ElideRight }
            KxText {
                objectName: "external-download-reveal"
                visible: section.model.downloadFilePath !== ""
                text: "Mở thư mục"
                color: KxTheme.gold
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Button
                Accessible.name: text
                TapHandler { onTapped: section.model.reveal() }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
    ExternalSheetRow {
        objectName: "external-download-start"
        visible: !section.running && section.status !== "done"
        icon: "download"
        title: section.model.downloadStartTitle
        subtitle: section.model.downloadStartSubtitle
        action: () => section.model.download()
    }
    KxText {
        objectName: "external-download-error"
        width: parent.width
        visible: section.status === "failed" && section.model.downloadMessage !== ""
        text: section.model.downloadMessage
        color: KxTheme.error
        wrapMode: Text.Wrap
    }
    KxText {
        visible: section.status === "cancelled"
        text: "Đã dừng. Bấm tải lại để tiếp tục."
        textStyle: KxTextStyles.itemMeta
    }
}
