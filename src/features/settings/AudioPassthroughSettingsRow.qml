import QtQuick
import Tavirelo

// The audio passthrough switch; the player reads it when it opens the next episode.
AppSettingToggleRow {
    setting: "audioPassthrough"
    label: "Đẩy thẳng âm thanh ra ampli"
    hint: "Gửi nguyên Dolby/DTS qua HDMI hoặc cáp quang cho ampli giải mã. Chỉ bật khi có ampli; lúc phát, âm thanh khác của máy sẽ tắt. Áp dụng từ tập mở sau."
}
