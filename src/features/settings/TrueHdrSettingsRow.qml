import QtQuick
import Tavirelo

// The true-HDR switch, absent where the system has no HDR output for the player (only Windows has one). Turned
// on, its hint says what the window's display does: unread, HDR off, or HDR on.
AppSettingToggleRow {
    id: root

    readonly property var display: displayWatch.hasValue ? displayWatch.value : null

    Watch { id: platformWatch; provider: "desktopHdrPlatformProvider" }
    Watch { id: displayWatch; provider: "desktopHdrDisplayProvider" }

    setting: "trueHdr"
    visible: platformWatch.hasValue && platformWatch.value.supported === true
    label: "HDR thật (thử nghiệm)"
    hint: {
        if (!root.value)
            return "Đang tắt: phim HDR luôn hạ về SDR"
        if (!root.display || !root.display.found)
            return "Không đọc được màn hình, phát như SDR"
        if (!root.display.hdrActive)
            return "Màn hình chưa bật HDR (Cài đặt Windows > Hiển thị > Dùng HDR), phát như SDR"
        return "Màn hình đang bật HDR: phim HDR xuất HDR10 thật"
    }
}
