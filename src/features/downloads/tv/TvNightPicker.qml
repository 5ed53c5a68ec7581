import QtQuick
import Tavirelo

// The choice of the daily download window on the TV downloads page: off, then the preset windows, the current
// one marked and focused (off when the window is none of them). Without exact alarms a warning and the way to
// allow them come first. Answers with {start, end}, both below 0 for off.
TvPickerDialog {
    id: root

    // The options of TvDownloadsState.nightOptions.
    property var windows: []
    property bool exactAlarmAllowed: true
    property var openExactAlarmSettings: null

    objectName: "tv-night-picker"
    title: "Tải ban đêm"
    notes: [{ key: "tv-night-note", warn: false,
              text: "Chỉ tải trong khung giờ đã chọn, qua Wi-Fi hoặc mạng dây. Tới giờ app tự dậy tải ngầm, kể cả khi đã thoát app; TV cần cắm điện (chế độ chờ). Rút điện hoặc \"Buộc dừng\" app thì không tải." }]
           .concat(exactAlarmAllowed ? [] : [{ key: "tv-night-exact-note", warn: true,
                                               text: "TV chưa cho app hẹn giờ chính xác: khi app đã tắt có thể không tự tải đúng giờ." }])
    options: (exactAlarmAllowed ? [] : [{ key: "tv-night-exact", label: "Cho phép hẹn giờ chính xác", focus: false,
                                          action: () => { if (root.openExactAlarmSettings) root.openExactAlarmSettings() } }])
             .concat(windows.map(option => ({ key: option.key, label: option.label, focus: option.focus,
                                              value: { start: option.start, end: option.end } })))
}
