import QtQuick
import Tavirelo

// The true-HDR switch. Absent where the system has no HDR output for the player (only Windows has one).
// The display's HDR state is not read yet, so with the setting on the hint says the screen could not be read.
AppSettingToggleRow {
    id: root

    Watch { id: osWatch; provider: "hostOsProvider" }

    setting: "trueHdr"
    visible: osWatch.hasValue && osWatch.value === "windows"
    label: "HDR thật (thử nghiệm)"
    hint: root.value ? "Không đọc được màn hình, phát như SDR" : "Đang tắt: phim HDR luôn hạ về SDR"
}
