import QtQuick
import Tavirelo

// The choice of the download location on the TV downloads page: one option per location, the current one
// marked and focused; answers with the chosen location's id.
TvPickerDialog {
    // The options of TvDownloadsState.locationOptions.
    property var locations: []
    property string note

    objectName: "tv-location-picker"
    title: "Chọn nơi lưu"
    notes: [{ key: "tv-location-note", text: note, warn: false }]
    options: locations.map(option => ({ key: option.key, label: option.label, focus: option.current, value: option.id }))
}
