import QtQuick
import QtQuick.Controls
import Tavirelo

// The body of the external-player sheet for one episode: copy or open its link in VLC or PotPlayer, follow
// the server's preparation of one MKV file for an HLS episode, and download the episode as an MKV file.
Rectangle {
    id: root

    required property string episodeId
    // The title's name + " · " + the episode's inline title.
    property string headingText
    // The title's name + " - " + the episode's title: the downloaded file's name.
    property string fileTitle
    readonly property alias model: sheetModel

    objectName: "external-player-sheet"
    color: KxTheme.surface
    radius: 20
    implicitHeight: Math.min(scroller.contentHeight + 48, (Window.height || 800) * 0.9)

    ExternalPlayerSheetModel {
        id: sheetModel
        episodeId: root.episodeId
        fileTitle: root.fileTitle
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            spacing: 10

            KxText { text: "Xem bằng player ngoài"; textStyle: KxTextStyles.sectionTitle; color: KxTheme.textPrimary }
            KxText { width: parent.width; text: root.headingText; textStyle: KxTextStyles.itemMeta; wrapMode: Text.Wrap }

            KxSpinner { visible: sheetModel.loading; color: KxTheme.gold; anchors.horizontalCenter: parent.horizontalCenter }

            Column {
                width: parent.width
                spacing: 12
                visible: !sheetModel.loading && sheetModel.error !== ""
                KxText { objectName: "external-error"; width: parent.width; text: sheetModel.error; color: KxTheme.error; wrapMode: Text.Wrap }
                ExternalSheetRow { objectName: "external-retry"; icon: "openExternal"; title: "Thử lại"; action: () => sheetModel.load() }
            }

            Column {
                width: parent.width
                spacing: 10
                visible: !sheetModel.loading && sheetModel.error === ""

                ExternalPrepareSection {
                    objectName: "external-prepare"
                    width: parent.width
                    visible: sheetModel.preparationApplies && !sheetModel.prepared
                    model: sheetModel
                }
                KxText {
                    objectName: "external-prepared"
                    width: parent.width
                    visible: sheetModel.preparationApplies && sheetModel.prepared
                    text: "File đã sẵn sàng: Sao chép link và Mở bằng VLC, PotPlayer dùng file này."
                    color: KxTheme.green
                    wrapMode: Text.Wrap
                }
                ExternalSheetRow {
                    objectName: "external-copy"
                    icon: "openExternal"
                    title: "Sao chép link"
                    subtitle: "Dán vào VLC, PotPlayer, KMPlayer…"
                    action: () => sheetModel.copy()
                }
                ExternalSheetRow {
                    objectName: "external-open-vlc"
                    icon: "openExternal"
                    title: "Mở bằng VLC"
                    subtitle: sheetModel.vlcSupported ? "" : "Không hỗ trợ trên thiết bị này"
                    action: sheetModel.vlcSupported ? () => sheetModel.open("vlc") : null
                }
                ExternalSheetRow {
                    objectName: "external-open-potPlayer"
                    icon: "openExternal"
                    title: "Mở bằng PotPlayer"
                    subtitle: sheetModel.potPlayerSupported ? "" : "Không hỗ trợ trên thiết bị này"
                    action: sheetModel.potPlayerSupported ? () => sheetModel.open("potPlayer") : null
                }
                ExternalDownloadSection {
                    objectName: "external-download"
                    width: parent.width
                    model: sheetModel
                }
                KxText {
                    objectName: "external-note"
                    width: parent.width
                    visible: sheetModel.note !== ""
                    text: sheetModel.note
                    color: KxTheme.gold
                    wrapMode: Text.Wrap
                }
                KxText { width: parent.width; text: "Link phát trực tuyến, hết hạn sau 6 giờ."; textStyle: KxTextStyles.itemMeta; color: KxTheme.textFaint }
            }
        }
    }
}
