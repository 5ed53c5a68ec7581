import QtQuick
import QtQuick.Controls
import Tavirelo

// Every component of the kit's first half on one page, to be looked at.
Rectangle {
    id: page

    function focusFromKeyboard() {
        focusedPrimary.forceActiveFocus(Qt.TabFocusReason)
    }

    width: 1280
    height: 800
    color: KxTheme.background

    component Heading: KxText {
        textStyle: KxTextStyles.sectionTitle
    }

    readonly property var tokens: ["background", "surfaceLow", "surface", "surfaceHigh", "border", "borderSoft",
        "borderStrong", "textPrimary", "textSoft", "textMuted", "textFaint", "textSynopsis", "gold", "goldHover",
        "textOnGold", "goldContainer", "goldFill", "goldToneFill", "goldBorder", "goldPale", "green", "greenFill",
        "greenBorder", "greenText", "orange", "error", "errorFill", "errorBorder", "errorText", "scrimSheet",
        "scrimDialog", "scrimTv"]
    readonly property var iconNames: ["home", "search", "download", "user", "heart", "book", "calendar", "grid",
        "gem", "kxScreen", "chart", "history", "bell", "settings", "shield", "card", "crown", "lock", "qr",
        "signal", "wifiOff", "alert", "inbox", "check", "close", "back", "chevronRight", "play", "fullscreen",
        "film", "comment", "thumbUp", "eye", "eyeOff", "phone", "openExternal", "refresh", "spinner"]

    Row {
        x: 24
        y: 20
        spacing: 32

        // Left column: palette, text styles, icons, destinations.
        Column {
            width: 560
            spacing: 12

            KxText { text: "Bộ giao diện"; textStyle: KxTextStyles.pageHeading }

            Heading { text: "Bảng màu" }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: page.tokens
                    Rectangle {
                        width: 64
                        height: 26
                        radius: 6
                        color: KxTheme[modelData]
                        border.width: 1
                        border.color: KxTheme.borderSoft
                        KxText {
                            anchors.centerIn: parent
                            width: parent.width - 4
                            text: modelData
                            textStyle: KxTextStyles.navLabel
                            font.pixelSize: 8
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            color: parent.color.hslLightness > 0.5 ? KxTheme.background : KxTheme.textPrimary
                        }
                    }
                }
            }

            Heading { text: "Kiểu chữ" }
            Column {
                spacing: 2
                KxText { text: "Tiêu đề lớn"; textStyle: KxTextStyles.heroTitleDesktop }
                KxText { text: "Tiêu đề trang · pageTitle"; textStyle: KxTextStyles.pageTitle }
                KxText { text: "Tên mục · itemTitle — Đấu Phá Thương Khung"; textStyle: KxTextStyles.itemTitle }
                KxText { text: "Nội dung · body: Một câu chuyện về tu luyện và lòng kiên trì."; textStyle: KxTextStyles.body }
                KxText { text: "Tóm tắt · synopsis: Thiếu niên thiên tài mất hết tu vi, làm lại từ đầu."; textStyle: KxTextStyles.synopsis }
                Row {
                    spacing: 14
                    KxText { text: "Tập 12 · 24 phút"; textStyle: KxTextStyles.itemMeta }
                    KxText { text: "Xem tất cả"; textStyle: KxTextStyles.link }
                    KxText { text: "Trang chủ"; textStyle: KxTextStyles.navLabel }
                    KxText { text: "Mật khẩu"; textStyle: KxTextStyles.inputLabel }
                    KxText { text: "Lỗi kết nối"; textStyle: KxTextStyles.inputError }
                }
            }

            Heading { text: "Biểu tượng" }
            Flow {
                width: parent.width
                spacing: 12
                Repeater {
                    model: page.iconNames
                    KxIcon { svg: KxIcons[modelData]; size: 24 }
                }
                KxIcon { svg: KxIcons.heart; size: 24; color: KxTheme.error }
                KxIcon { svg: KxIcons.crown; size: 24; color: KxTheme.gold }
                KxIcon { svg: KxIcons.check; size: 24; color: KxTheme.green }
            }

            Heading { text: "Điểm đến (TV)" }
            Flow {
                width: parent.width
                spacing: 14
                Repeater {
                    model: KxNavDestinations.tv
                    Row {
                        spacing: 6
                        KxIcon { svg: modelData.icon; size: 18; color: KxTheme.textMuted }
                        KxText { text: modelData.label; textStyle: KxTextStyles.navLabel; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }

            Heading { text: "Định dạng" }
            KxText {
                width: parent.width
                wrapMode: Text.WordWrap
                textStyle: KxTextStyles.body
                text: [KxFormat.vnd(199000), KxFormat.bytes(1536), KxFormat.bytes(1610612736), KxFormat.views(999999),
                       KxFormat.views(2500000000), KxFormat.clock(3661.5), KxFormat.durationText(3660),
                       KxFormat.thousands(1234567)].join("   ·   ")
            }
        }

        // Right column: buttons, focus, loading.
        Column {
            width: 640
            spacing: 10

            Heading { text: "Nút" }
            Row {
                spacing: 12
                KxPrimaryButton { objectName: "primary"; label: "Xem ngay"; icon: KxIcons.play; size: KxButtonSize.large; action: () => {} }
                KxPrimaryButton { id: focusedPrimary; objectName: "focusedPrimary"; label: "Tiếp tục"; action: () => {} }
                KxPrimaryButton { label: "Đang lưu"; loading: true; action: () => {} }
                KxPrimaryButton { objectName: "disabledPrimary"; label: "Thanh toán" }
            }
            Row {
                spacing: 12
                KxSecondaryButton { label: "Lưu lại"; action: () => {} }
                KxSecondaryButton { label: "Tông cao"; tone: "high"; action: () => {} }
                KxSecondaryButton { label: "Không khả dụng" }
                KxPrimaryButton { label: "Nhỏ"; size: KxButtonSize.small; icon: KxIcons.download; action: () => {} }
            }
            Row {
                spacing: 12
                KxOutlineButton { label: "Chia sẻ"; icon: KxIcons.openExternal; action: () => {} }
                KxOutlineButton { label: "Viền đậm"; strong: true; action: () => {} }
                KxOutlineButton { label: "Tắt" }
                KxTextButton { label: "Quên mật khẩu?"; action: () => {} }
                KxTextButton { label: "Xoá"; danger: true; action: () => {} }
                KxTextButton { label: "Tắt" }
            }
            Row {
                spacing: 12
                KxPrimaryButton { width: 180; label: "Một nhãn rất dài không vừa với nút"; action: () => {} }
                KxIconButton { icon: KxIcons.back; label: "Quay lại"; action: () => {} }
                KxIconButton { icon: KxIcons.bell; label: "Thông báo"; bg: KxTheme.surface; dot: true; action: () => {} }
                KxIconButton { icon: KxIcons.settings; label: "Cài đặt"; size: 40; iconSize: 20; radius: 12; bg: KxTheme.surfaceHigh; action: () => {} }
                KxIconButton { icon: KxIcons.close; label: "Đóng" }
            }
            Row {
                spacing: 12
                KxTvButton { label: "Xem phim"; icon: KxIcons.play; action: () => {} }
                KxTvButton { label: "Yêu thích"; action: () => {} }
                KxTvButton { icon: KxIcons.search; semanticLabel: "Tìm"; action: () => {} }
                KxTvButton { label: "Không bấm được" }
            }
            KxPrimaryButton { label: "Đăng nhập"; fullWidth: true; action: () => {} }

            Heading { text: "Viền tiêu điểm" }
            Row {
                spacing: 28
                leftPadding: 8
                Rectangle {
                    width: 120
                    height: 68
                    radius: 14
                    color: KxTheme.surface
                    KxText { anchors.centerIn: parent; text: "Thẻ có tiêu điểm"; textStyle: KxTextStyles.itemMeta }
                    KxFocusRing { visible: true }
                }
                KxTvFocusable {
                    action: () => {}
                    contentItem: Rectangle {
                        implicitWidth: 120
                        implicitHeight: 68
                        radius: 14
                        color: KxTheme.surfaceHigh
                        KxText { anchors.centerIn: parent; text: "Chưa tiêu điểm"; textStyle: KxTextStyles.itemMeta }
                    }
                }
            }

            Heading { text: "Điều khiển chuẩn" }
            Row {
                spacing: 10
                Button { text: "Nút chuẩn" }
                Button { text: "Nút chữ"; flat: true }
                CheckBox { text: "Nhớ tôi"; checked: true }
                Switch { checked: true }
                Switch {}
                RadioButton { text: "Chọn"; checked: true }
                TextField { width: 110; placeholderText: "Email" }
            }

            Heading { text: "Đang tải" }
            Row {
                spacing: 16
                KxPosterSkeleton { width: 76 }
                Column {
                    spacing: 10
                    KxSkeleton { width: 260; height: 18; radius: 6 }
                    KxSkeleton { width: 200; height: 12; radius: 4 }
                    Row {
                        spacing: 14
                        KxSpinner { size: 24; color: KxTheme.gold; semanticLabel: "Đang tải" }
                        KxSpinner { size: 18; color: KxTheme.textMuted }
                    }
                    KxProgressBar { objectName: "progressHalf"; width: 260; value: 0.5 }
                    KxProgressBar { width: 260; value: 0.125; barHeight: 6; radius: 3 }
                    KxProgressBar { width: 260; value: 1.7; fillColor: KxTheme.green }
                }
            }
        }
    }
}
