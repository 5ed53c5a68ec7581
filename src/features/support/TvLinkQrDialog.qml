import QtQuick
import Tavirelo

// A web link for a TV, where no browser is at hand: its QR code to scan with a phone, the title, the short
// link to type on another device, and "Đóng" (focused first), which runs `closeAction`.
FocusScope {
    id: root

    required property string title
    required property string url
    property var closeAction: null

    function finish() {
        if (closeAction)
            closeAction()
    }

    implicitWidth: 760
    implicitHeight: card.implicitHeight

    Accessible.role: Accessible.Dialog
    Accessible.name: title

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
            objectName: "tv-link-qr"
            x: 40
            y: 36
            size: 240
            radius: 20
            payload: root.url
            label: "Mã QR mở " + root.title
        }

        Column {
            id: column
            x: qr.x + qr.width + 36
            y: 36
            width: card.width - x - 40
            spacing: 14

            KxText {
                width: parent.width
                text: root.title
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { weight: 800; size: 28; lineHeight: 1.2 }
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KxText {
                width: parent.width
                text: "Quét mã bằng camera điện thoại để mở, hoặc mở đường dẫn này trên máy khác:"
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: 18; lineHeight: 1.45; color: KxTheme.textMuted }
            }
            KxText {
                objectName: "tv-link-url"
                width: parent.width
                text: ExternalLink.shortLink(root.url)
                wrapMode: Text.WrapAnywhere
                textStyle: KxTextStyle { size: 18; weight: 700; color: KxTheme.gold }
            }
            Item {
                width: parent.width
                height: 28 - column.spacing
            }
            KxTvButton {
                objectName: "tv-link-close"
                label: "Đóng"
                autofocus: true
                action: () => root.finish()
            }
        }
    }
}
