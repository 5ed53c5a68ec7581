import QtQuick
import Tavirelo

// Wraps the whole application. On macOS it adds the main destinations, settings, back and the update
// check with their Command-key shortcuts; on every other system it shows its child alone and adds nothing.
Item {
    id: root

    property Item child: null
    readonly property bool active: hostOs.hasValue && hostOs.value === "macos"

    signal navigate(string path)
    signal back()

    // The menus, each {title, groups: [[{label, path or back, shortcut}]]}; the system's own entries are
    // left to the platform and take no place here.
    function buildMacMenus() {
        const go = (label, path, shortcut) => ({ label: label, path: path, shortcut: shortcut ?? "" })
        return [
            { title: "TAVIRELO", groups: [[go("Cài đặt…", "/cai-dat", "Ctrl+,")]] },
            { title: "Đi tới", groups: [
                [go("Trang chủ", "/", "Ctrl+1"), go("Thể loại", "/the-loai", "Ctrl+2"),
                 go("Lịch chiếu", "/lich-chieu", "Ctrl+3"), go("Bảng xếp hạng", "/bang-xep-hang", "Ctrl+4"),
                 go("Hoạt hình Full HD", "/hoat-hinh", "Ctrl+5"), go("Yêu thích", "/yeu-thich", "Ctrl+6"),
                 go("Lịch sử xem", "/lich-su-xem", "Ctrl+7"), go("Đã tải", "/da-tai", "Ctrl+8"),
                 go("Thông báo", "/thong-bao", "Ctrl+9")],
                [go("Tìm kiếm", "/tim-kiem", "Ctrl+F"), go("Tài khoản", "/tai-khoan", "Ctrl+Shift+A")],
                [{ label: "Quay lại", back: true, shortcut: "Ctrl+[" }]] },
            { title: "Xem", groups: [[go("Đo tốc độ mạng", "/do-toc-do")]] },
            { title: "Trợ giúp", groups: [[go("Kiểm tra cập nhật…", "/cap-nhat")]] },
        ]
    }

    function run(item) {
        if (item.back)
            root.back()
        else
            root.navigate(item.path)
    }

    Watch {
        id: hostOs
        provider: "hostOsProvider"
    }

    KxContentSlot {
        anchors.fill: parent
        content: root.child
    }

    // Qt spells the Command key Ctrl on macOS.
    Instantiator {
        active: root.active
        model: root.active ? root.buildMacMenus().flatMap(m => m.groups.flat()).filter(i => i.shortcut !== "") : []
        delegate: Shortcut {
            required property var modelData
            sequence: modelData.shortcut
            autoRepeat: true
            onActivated: root.run(modelData)
        }
    }
}
