import QtQuick
import Tavirelo

// The terms page for a TV: its QR code and its address, to be read on another device, over the TV scrim.
TvLinkQrPopup {
    title: "Điều khoản và quyền riêng tư"
    qrLabel: "Mã QR mở trang Điều khoản và quyền riêng tư"
    hint: "Quét mã bằng camera điện thoại để đọc, hoặc mở đường dẫn này trên máy khác:"
    shownLink: TermsLink.shortUrl(url)
    keyPrefix: "tv-terms"
}
