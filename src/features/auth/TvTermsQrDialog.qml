import QtQuick
import Tavirelo

// The terms page for a TV: its QR code and its address, to be read on another device, and "Đóng" (focused
// first), which runs `closeAction`.
FocusScope {
    id: root

    required property string url
    property var closeAction: null

    function finish() {
        if (closeAction)
            closeAction()
    }

    implicitWidth: 760
    implicitHeight: card.implicitHeight

    Accessible.role: Accessible.Dialog
    Accessible.name: "Điều khoản và quyền riêng tư"

    Rectangle {
        id: card
        width: root.width
        implicitHeight: Math.max(qr.height, column.implicitHeight) + 72
        radius: 24
        color: KxTheme.surface
        border.width: 1
        border.color: KxTheme.border

        TvQrBox {
            id: qr
            x: 40
            y: 36
            size: 240
            radius: 20
            payload: root.url
            label: "Mã QR mở trang Điều khoản và quyền riêng tư"
        }

        Column {
            id: column
            x: qr.x + qr.width + 36
            y: 36
            width: card.width - x - 40
            spacing: 14

            KxText {
                width: parent.width
                text: "Điều khoản và quyền riêng tư"
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { weight: 800; size: 28; lineHeight: 1.2 }
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KxText {
                width: parent.width
                text: "Quét mã bằng camera điện thoại để đọc, hoặc mở đường dẫn này trên máy khác:"
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: 18; lineHeight: 1.45; color: KxTheme.textMuted }
            }
            TextEdit {
                objectName: "tv-terms-url"
                width: parent.width
                readOnly: true
                selectByMouse: true
                activeFocusOnTab: false
                wrapMode: TextEdit.WrapAnywhere
                text: TermsLink.shortUrl(root.url)
                color: KxTheme.gold
                font: Qt.font({ family: "BeVietnamPro", pixelSize: 18, weight: 600 })
            }
            Item {
                width: parent.width
                height: 28 - column.spacing
            }
            KxTvButton {
                objectName: "tv-terms-close"
                label: "Đóng"
                autofocus: true
                action: () => root.finish()
            }
        }
    }
}
