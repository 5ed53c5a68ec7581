import QtQuick
import Tavirelo

// One muted line under the title's buttons for a signed-in viewer without VIP: the gold lock and what VIP
// brings, which depends on the free 1080p access and on whether VIP can be bought in the app.
Item {
    id: root

    property bool paymentsEnabled
    property bool freeHls

    objectName: "movie-vip-note"
    implicitWidth: 24 + note.implicitWidth
    implicitHeight: Math.max(16, note.implicitHeight)

    KxIcon {
        y: 2
        svg: KxIcons.lock
        size: 16
        color: KxTheme.gold
    }
    Text {
        id: note

        objectName: "movie-vip-note-text"
        x: 24
        width: Math.max(0, root.width - x)
        text: root.freeHls ? "Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"
                           : root.paymentsEnabled ? "Cần VIP để xem và tải phim"
                                                  : TitleLayout.vipUpsellText("Cần VIP để xem và tải phim · Mua VIP trong app sắp mở")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: "BeVietnamPro"
        font.pixelSize: 13
        lineHeightMode: Text.FixedHeight
        lineHeight: 20
        color: KxTheme.textMuted
    }
}
