import QtQuick
import QtQuick.Controls
import Tavirelo

// Which notifications the service sends: four switches (green when on) over the loaded preferences. A
// switch shows its change at once; a refusal turns it back and says so under the switches, and the next
// accepted change clears that line.
Column {
    id: root

    readonly property bool failed: !prefsWatch.hasValue && !prefsWatch.loading && prefsWatch.error !== ""
    readonly property alias panel: panel

    objectName: "notification-prefs-panel"
    spacing: 12

    Watch { id: prefsWatch; provider: "notificationPrefsProvider" }
    NotificationPrefsPanelState { id: panel; loaded: prefsWatch.hasValue ? prefsWatch.value : null }

    KxText {
        width: parent.width
        text: "Nhận thông báo"
        textStyle: KxTextStyles.dialogTitleDesktop
        Accessible.role: Accessible.Heading
    }

    Item {
        width: parent.width
        height: 48
        visible: !root.failed && !panel.prefs

        KxSpinner {
            anchors.centerIn: parent
            size: 20
            semanticLabel: "Đang tải"
        }
    }

    KxErrorState {
        visible: root.failed
        width: parent.width
        height: visible ? implicitHeight : 0
        title: "Không tải được tùy chọn"
        detail: prefsWatch.failure && prefsWatch.failure.code !== undefined ? prefsWatch.failure.message : ""
        retryAction: () => prefsWatch.invalidate()
    }

    Repeater {
        model: !panel.prefs ? [] : [
            { field: "newEpisode", label: "Tập mới phim yêu thích" },
            { field: "reply", label: "Trả lời bình luận" },
            { field: "vip", label: "VIP sắp hết hạn" },
            { field: "schedule", label: "Nhắc lịch chiếu" }
        ]

        Switch {
            id: toggle

            required property var modelData

            objectName: "notification-pref-" + modelData.field
            width: root.width
            text: modelData.label
            readonly property bool shownValue: !!panel.prefs && panel.prefs[modelData.field] === true

            checked: shownValue
            onToggled: {
                panel.set(modelData.field, checked)
                // A refused change puts the shown value back: the switch follows it again.
                checked = Qt.binding(() => toggle.shownValue)
            }

            Binding { target: toggle.indicator; property: "color"; value: toggle.checked ? KxTheme.green : KxTheme.border }
        }
    }

    KxText {
        objectName: "notification-prefs-failed"
        visible: panel.saveFailed && !!panel.prefs
        width: parent.width
        text: "Không lưu được. Thử lại sau."
        textStyle: KxTextStyle { size: 13; weight: 500; color: KxTheme.error }
        wrapMode: Text.Wrap
    }
}
