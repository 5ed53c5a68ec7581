import QtQuick
import Tavirelo

// Shown while the TV home comes from the stored copy: what is shown is old and why. While it is shown, a
// network coming back (any kind but none) loads the feed again.
Rectangle {
    id: root

    objectName: "tv-stale-band"
    implicitHeight: line.implicitHeight + 28
    radius: 14
    color: KxTheme.errorFill
    border.color: KxTheme.errorBorder
    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Đang xem dữ liệu cũ · Không có mạng. Phim đã tải vẫn xem được, có mạng lại sẽ tự cập nhật."

    HomeNetworkReturn { active: root.visible }

    KxIcon {
        id: icon
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        svg: KxIcons.wifiOff
        size: 22
        color: KxTheme.errorText
    }
    KxText {
        id: line
        x: icon.x + icon.width + 12
        width: parent.width - x - 18
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.StyledText
        text: "<b>Đang xem dữ liệu cũ</b> · Không có mạng. Phim đã tải vẫn xem được, có mạng lại sẽ tự cập nhật."
        textStyle: KxTextStyle { size: 16; color: KxTheme.textPrimary }
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
