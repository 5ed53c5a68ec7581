import QtQuick
import Tavirelo

// The TV card of notification preferences, 640 wide: the four rows once loaded (the first takes focus the
// first time), the failure line after a refused change, and "Đóng". Saving works as on the other layouts.
Rectangle {
    id: root

    property var closeAction: null
    property bool firstFocused: false

    readonly property bool failed: !prefsWatch.hasValue && !prefsWatch.loading && prefsWatch.error !== ""
    readonly property bool shown: !!panel.prefs
    readonly property alias panel: panel

    objectName: "tv-notification-prefs"
    implicitWidth: 640
    implicitHeight: column.implicitHeight + 64
    radius: KxTheme.dialogRadius
    color: KxTheme.surface
    border.color: KxTheme.border

    function focusFirstOnce() {
        if (!shown || firstFocused)
            return
        firstFocused = true
        Qt.callLater(() => {
            if (rows.count > 0)
                rows.itemAt(0).forceActiveFocus()
        })
    }

    onShownChanged: focusFirstOnce()
    Component.onCompleted: focusFirstOnce()

    Keys.onUpPressed: event => { KxFocus.stepFocusWithin(root, false); event.accepted = true }
    Keys.onDownPressed: event => { KxFocus.stepFocusWithin(root, true); event.accepted = true }

    Watch { id: prefsWatch; provider: "notificationPrefsProvider" }
    NotificationPrefsPanelState { id: panel; loaded: prefsWatch.hasValue ? prefsWatch.value : null }

    Column {
        id: column

        anchors { fill: parent; margins: 32 }
        spacing: 14

        KxText {
            width: parent.width
            text: "Nhận thông báo"
            textStyle: KxTextStyles.dialogTitleTv
            Accessible.role: Accessible.Heading
        }

        Item {
            width: parent.width
            height: 64
            visible: !root.failed && !root.shown

            KxSpinner {
                anchors.centerIn: parent
                size: 28
                semanticLabel: "Đang tải"
            }
        }

        KxErrorState {
            visible: root.failed
            width: parent.width
            height: visible ? implicitHeight : 0
            layout: "tv"
            title: "Không tải được tùy chọn"
            detail: prefsWatch.failure && prefsWatch.failure.code !== undefined ? prefsWatch.failure.message : ""
            retryAction: root.failed ? () => prefsWatch.invalidate() : null
        }

        Repeater {
            id: rows

            model: root.shown ? [
                { field: "newEpisode", label: "Tập mới phim yêu thích" },
                { field: "reply", label: "Trả lời bình luận" },
                { field: "vip", label: "VIP sắp hết hạn" },
                { field: "schedule", label: "Nhắc lịch chiếu" }
            ] : []

            TvToggleRow {
                required property var modelData
                required property int index

                objectName: index === 0 ? "tv-prefs-first" : "tv-prefs-" + modelData.field
                width: column.width
                label: modelData.label
                value: !!panel.prefs && panel.prefs[modelData.field] === true
                toggleAction: next => panel.set(modelData.field, next)
            }
        }

        KxText {
            objectName: "tv-prefs-failed"
            visible: panel.saveFailed && root.shown
            width: parent.width
            text: "Không lưu được. Thử lại sau."
            textStyle: KxTextStyle { size: 16; weight: 500; color: KxTheme.error }
            wrapMode: Text.Wrap
        }

        KxTvButton {
            objectName: "tv-prefs-close"
            label: "Đóng"
            action: () => { if (root.closeAction) root.closeAction() }
        }
    }
}
