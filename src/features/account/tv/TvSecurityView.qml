import QtQuick
import Tavirelo

// "/bao-mat" on the TV layout: a TV cannot change the password, the security question or delete the account,
// so each tile explains where to do it on a phone or a computer.
TvAccountPage {
    id: root

    readonly property var tiles: [
        { key: "tv-security-password", title: "Đổi mật khẩu",
          message: "Gõ mật khẩu bằng điều khiển TV rất bất tiện. Mở app TAVIRELO trên điện thoại hoặc máy tính, vào Tài khoản › Bảo mật › Đổi mật khẩu. TV tự dùng mật khẩu mới ở lần đăng nhập sau." },
        { key: "tv-security-question", title: "Câu hỏi bí mật",
          message: "Câu hỏi bí mật dùng để lấy lại tài khoản khi quên mật khẩu. Mở app TAVIRELO trên điện thoại hoặc máy tính, vào Tài khoản › Bảo mật › Câu hỏi bí mật để đặt hoặc đổi." },
        { key: "tv-security-delete", title: "Xóa tài khoản", message: TvAccount.deleteHint }
    ]

    objectName: "tv-security"
    title: "Bảo mật"
    subtitle: "Đổi mật khẩu và câu hỏi bí mật làm trên điện thoại cho dễ gõ"

    Column {
        width: Math.min(760, parent.width)
        spacing: 12

        Repeater {
            model: root.tiles

            TvAccountTile {
                required property var modelData

                objectName: modelData.key
                width: parent.width
                height: 64
                title: modelData.title
                trailing: "Xem hướng dẫn ›"
                action: () => TvAccount.showTvAccountInfo(root, modelData.message, modelData.title)
            }
        }
    }
}
