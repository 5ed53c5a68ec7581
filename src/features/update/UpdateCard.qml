import QtQuick
import QtQuick.Controls
import Tavirelo

// One release and the shared update that installs it: update now, the download's progress, the opening of
// the installer and its outcome; for an optional release also "Để sau" and "Bỏ qua bản này" when the place
// that shows the card offers them. The card keeps no state: two cards show the same update.
Rectangle {
    id: root

    // The release (a ReleaseInfo).
    property var release
    // Functions, or null where the place offers no such choice.
    property var laterAction: null
    property var skipAction: null

    readonly property var update: downloadWatch.hasValue ? downloadWatch.value : ({ phase: "idle", fraction: 0, percent: 0, file: "", message: "" })
    readonly property var controller: downloadWatch.notifier
    readonly property string platform: platformWatch.hasValue ? platformWatch.value : ""
    readonly property bool busy: update.phase === "downloading" || update.phase === "installing"
    readonly property bool mandatory: !!release && release.mandatory
    readonly property bool showLater: !mandatory && laterAction !== null && !busy
    readonly property bool showSkip: !mandatory && skipAction !== null && !busy
    readonly property bool showCancel: update.phase === "downloading"
    readonly property bool showFolder: update.phase === "ready" && update.file !== "" && (platform === "windows" || platform === "macos")

    function subtitle() {
        if (!release)
            return ""
        if (release.mandatory)
            return "Bản đang dùng đã cũ, phải cập nhật để tiếp tục xem"
        return (release.sizeBytes >= 1 ? KxFormat.bytes(release.sizeBytes) + " · " : "") + "cập nhật trong vài giây"
    }
    function progressText() {
        const android = platform === "android" || platform === "android-tv"
        return "Đang tải bản mới · " + update.percent + "%" + (android ? " · Android sẽ hỏi cài khi xong" : "")
    }
    function primaryLabel() {
        if (update.phase === "ready")
            return update.file !== "" ? "Cài đặt" : "Mở trang tải"
        if (update.phase === "error")
            return "Tải lại"
        return "Cập nhật ngay"
    }
    function primaryAction() {
        if (!controller || busy)
            return null
        if (update.phase === "ready" && update.file !== "")
            return () => controller.installUpdate(root.release)
        return () => controller.startUpdate(root.release)
    }

    objectName: "update-card"
    implicitHeight: column.implicitHeight + 48
    radius: 20
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.border

    Watch { id: downloadWatch; provider: "updateDownloadProvider" }
    Watch { id: platformWatch; provider: "updatePlatformProvider" }

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        Row {
            width: parent.width
            spacing: 14

            KxLogoMark {
                size: 56
                radius: 14
            }
            Column {
                width: parent.width - 56 - 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                KxText {
                    objectName: "update-title"
                    width: parent.width
                    text: root.release ? "Có bản mới " + root.release.version : ""
                    font.family: textStyle.family
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: KxTheme.textPrimary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KxText {
                    objectName: "update-subtitle"
                    width: parent.width
                    text: root.subtitle()
                    textStyle: KxTextStyles.body
                    wrapMode: Text.Wrap
                }
            }
        }

        Rectangle {
            objectName: "update-notes"
            visible: !!root.release && root.release.notes.trim() !== ""
            width: parent.width
            height: Math.min(180, notesText.implicitHeight + 24)
            radius: 12
            color: KxTheme.surfaceLow
            border.width: 1
            border.color: KxTheme.borderSoft

            Flickable {
                anchors.fill: parent
                anchors.margins: 12
                contentHeight: notesText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                KxText {
                    id: notesText
                    width: parent.width
                    text: root.release ? root.release.notes.trim() : ""
                    textStyle: KxTextStyles.body
                    wrapMode: Text.Wrap
                }
            }
        }

        Column {
            visible: root.update.phase === "downloading"
            width: parent.width
            spacing: 8

            KxProgressBar {
                objectName: "update-progress"
                width: parent.width
                barHeight: 6
                radius: 3
                value: root.update.fraction
            }
            KxText {
                objectName: "update-progress-text"
                text: root.progressText()
                textStyle: KxTextStyles.body
            }
        }

        KxText {
            objectName: "update-installing"
            visible: root.update.phase === "installing"
            text: "Đang mở bộ cài…"
            textStyle: KxTextStyles.body
        }

        KxText {
            objectName: "update-message"
            visible: (root.update.phase === "ready" || root.update.phase === "error") && root.update.message !== ""
            width: parent.width
            text: root.update.message
            font.family: textStyle.family
            font.pixelSize: 14
            color: root.update.phase === "ready" ? KxTheme.greenText : KxTheme.errorText
            wrapMode: Text.Wrap
            // Qt 6.4 has no live regions: an alert node is announced when it appears.
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        KxPrimaryButton {
            objectName: "update-primary"
            width: parent.width
            label: root.primaryLabel()
            action: root.primaryAction()
            loading: root.busy
            size: KxButtonSize.large
            fullWidth: true
            buttonHeight: 50
        }

        Column {
            width: parent.width
            spacing: 0
            visible: root.showCancel || root.showFolder || root.showLater || root.showSkip

            LinkButton {
                objectName: "update-cancel"
                visible: root.showCancel
                label: "Hủy tải"
                action: () => root.controller.cancel()
            }
            KxOutlineButton {
                objectName: "update-open-folder"
                visible: root.showFolder
                width: parent.width
                label: "Mở thư mục"
                size: KxButtonSize.medium
                fullWidth: true
                action: () => root.controller.showFolder()
            }
            LinkButton {
                objectName: "update-later"
                visible: root.showLater
                label: "Để sau"
                action: () => root.laterAction()
            }
            LinkButton {
                objectName: "update-skip"
                visible: root.showSkip
                label: "Bỏ qua bản này"
                muted: true
                action: () => root.skipAction()
            }
        }
    }

    // A text-only button 40 high that is always enabled, with the gold ring while it has focus.
    component LinkButton: Item {
        id: link

        property string label
        property var action
        property bool muted: false

        width: parent ? parent.width : implicitWidth
        implicitWidth: linkText.implicitWidth + 24
        height: 40
        activeFocusOnTab: true

        Keys.onPressed: event => {
            if (KxFocus.isActivationKey(event.key)) {
                link.action()
                event.accepted = true
            }
        }
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: link.action()

        Item {
            anchors.centerIn: parent
            width: linkText.implicitWidth + 16
            height: 32

            KxFocusRing {
                visible: link.activeFocus
                contentRadius: 8
                ringWidth: 3
                gap: 2
            }
        }
        KxText {
            id: linkText
            anchors.centerIn: parent
            text: link.label
            font.family: textStyle.family
            font.pixelSize: link.muted ? 13 : 14
            font.weight: Font.DemiBold
            color: link.activeFocus ? KxTheme.textPrimary : link.muted ? KxTheme.textFaint : KxTheme.textSoft
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: link.action()
        }
    }
}
