import QtQuick
import Tavirelo

// Registration on the TV layout: the user registers on a phone or a computer, then signs the TV in by QR.
TvAuthElsewhere {
    title: "Đăng ký tài khoản"
    message: "TV không gõ chữ tiện được. Hãy mở app TAVIRELO trên điện thoại hoặc máy tính, chọn Đăng ký để tạo tài khoản. Sau đó quay lại TV, chọn \"Đăng nhập bằng mã QR\" và quét mã bằng điện thoại đã đăng nhập."
    supportIntro: "Cần hỗ trợ? Nhắn nhóm hỗ trợ:"
}
