import QtQuick
import Tavirelo

// A web link for a TV, where no browser is at hand: its QR code to scan with a phone, the title, the short
// link to type on another device, and "Đóng" (focused first), which runs `closeAction`. The terms page's
// dialog is this one with its own texts and keys.
FocusScope {
    id: root

    required property string title
    required property string url
    property var closeAction: null
    property string qrLabel: "Mã QR mở " + title
    property string hint: "Quét mã bằng camera điện thoại để mở, hoặc mở đường dẫn này trên máy khác:"
    property string shownLink: ExternalLink.shortLink(url)
    property string keyPrefix: "tv-link"  // the keys of the code, the short link and "Đóng"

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
            objectName: root.keyPrefix + "-qr"
            x: 40
            y: 36
            size: 240
            radius: 20
            payload: root.url
            label: root.qrLabel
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
                text: root.hint
                wrapMode: Text.Wrap
                textStyle: KxTextStyle { size: 18; lineHeight: 1.45; color: KxTheme.textMuted }
            }
            TextEdit {
                objectName: root.keyPrefix + "-url"
                width: parent.width
                readOnly: true
                selectByMouse: true
                activeFocusOnTab: false
                wrapMode: TextEdit.WrapAnywhere
                textFormat: TextEdit.PlainText
                text: root.shownLink
                color: KxTheme.gold
                font: Qt.font({ family: "BeVietnamPro", pixelSize: 18, weight: 700 })
            }
            Item {
                width: parent.width
                height: 28 - column.spacing
            }
            KxTvButton {
                objectName: root.keyPrefix + "-close"
                label: "Đóng"
                autofocus: true
                action: () => root.finish()
            }
        }
    }
}
