import QtQuick
import Tavirelo

// The groups of the settings page, in order: watching, player, mobile data, downloads (only when the
// configuration offers them), notifications (only while signed in) and the rest. Every change takes effect
// at once; a change that fails asks the page for its notice (noticeRequested), once the step that failed
// has ended and only while this list is still shown.
Column {
    id: root

    signal noticeRequested(string notice)

    readonly property var settings: settingsWatch.hasValue ? settingsWatch.value : ({})
    readonly property var router: routerWatch.hasValue ? routerWatch.value : null
    property var life: ({ alive: true })

    spacing: 16

    Watch { id: settingsWatch; provider: "appSettingsValueProvider" }
    Watch { id: routerWatch; provider: "routerProvider" }
    Watch { id: signedInWatch; provider: "signedInProvider" }
    Watch { id: offlineWatch; provider: "offlineFeatureProvider" }

    Component.onDestruction: life.alive = false

    // Resolves a change's notice ("" when it went through) into a notice on the page. The task's then()
    // gives nothing to chain on, so the steps after the change wait on a Promise of their own.
    function report(change) {
        const life = root.life
        return new Promise(resolve => change.then(notice => {
            if (life.alive && notice !== "")
                root.noticeRequested(notice)
            resolve(notice)
        }))
    }

    function textOfBytes(watch) {
        return watch.hasValue && !watch.loading && watch.error === "" ? SettingsActions.bytesText(watch.value) : "…"
    }

    SettingsGroup {
        objectName: "settings-group-watch"
        width: root.width
        title: "Xem phim"

        AppSettingChoiceRow {
            setting: "preferredAudio"
            label: "Âm thanh ưu tiên"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        AppSettingChoiceRow {
            setting: "defaultQuality"
            label: "Chất lượng mặc định"
            hint: "Máy không phát được thì tự chọn bản hợp"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        AppSettingToggleRow {
            setting: "preferHighFrameRate"
            label: "Ưu tiên bản khung hình cao"
            hint: "Tập có bản 60/120 FPS thì chọn bản đó; tắt thì chọn bản thường"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        SubtitlesShownSettingsRow {
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        AppSettingToggleRow {
            setting: "autoplayNext"
            label: "Tự phát tập tiếp theo"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        AppSettingToggleRow {
            setting: "skipIntro"
            label: "Bỏ qua đoạn mở đầu"
            hint: "Theo mốc quản trị đặt cho từng phim"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        TrueHdrSettingsRow {
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        AudioPassthroughSettingsRow {
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
    }

    SettingsGroup {
        objectName: "settings-group-player"
        width: root.width
        title: "Trình phát"

        AppSettingChoiceRow {
            setting: "gestureSeekStepSec"
            options: [5, 10, 15, 30].map(step => ({ value: step, label: step + " giây" }))
            label: "Bước tua"
            hint: "Phím J L khi xem phim"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
    }

    SettingsGroup {
        objectName: "settings-group-metered"
        width: root.width
        title: "Dữ liệu di động"

        AppSettingToggleRow {
            setting: "meteredWarning"
            label: "Cảnh báo khi xem bằng 3G/4G/5G"
            hint: "Hỏi trước khi phát, ghi rõ tập tốn bao nhiêu GB"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        AppSettingChoiceRow {
            setting: "meteredAskAgain"
            label: "Hỏi lại"
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        SettingsValueRow {
            id: usageRow
            objectName: "setting-metered-usage"
            label: "Đã dùng tháng này"
            hint: "Bấm để đặt lại số đếm"
            value: root.textOfBytes(usageWatch)
            tapAction: () => {
                KxDialogs.showKxConfirmDialog(usageRow, "Đặt lại số đếm dữ liệu?",
                                              "Số dữ liệu di động đã dùng tháng này về 0 GB.", "Đặt lại").then(confirmed => {
                    if (!confirmed || !root.life.alive)
                        return
                    root.report(SettingsActions.resetMeteredUsage(root)).then(() => {
                        if (root.life.alive)
                            usageWatch.invalidate()
                    })
                })
            }
            Watch { id: usageWatch; provider: "monthlyMeteredUsageProvider" }
        }
    }

    Loader {
        objectName: "settings-downloads-slot"
        width: root.width
        active: offlineWatch.hasValue && offlineWatch.value === true
        visible: active
        sourceComponent: SettingsGroup {
            objectName: "settings-group-downloads"
            title: "Tải về"

            SettingsValueRow {
                readonly property var summary: summaryWatch.hasValue && !summaryWatch.loading ? summaryWatch.value : null

                objectName: "setting-download-location"
                label: "Nơi lưu"
                value: locationWatch.hasValue && locationWatch.value !== "" ? locationWatch.value : "Mặc định"
                hint: summary === null ? ""
                      : "Phim đã tải " + SettingsActions.bytesText(summary.usedBytes)
                        + (summary.freeBytes !== undefined && summary.freeBytes !== null
                           ? " · còn trống " + SettingsActions.bytesText(summary.freeBytes) : "")
                tapAction: () => { if (root.router) root.router.go("/da-tai") }

                Watch { id: locationWatch; provider: "downloadLocationLabelProvider" }
                Watch { id: summaryWatch; provider: "downloadStorageSummaryProvider" }
            }
            SettingsToggleRow {
                objectName: "setting-wifiOnlyDownloads"
                label: "Chỉ tải khi có Wi-Fi"
                value: root.settings.wifiOnlyDownloads
                changeAction: next => root.report(SettingsActions.setWifiOnlyDownloads(root, next))
            }
            AppSettingToggleRow {
                setting: "autoDeleteWatched"
                label: "Tự xóa tập đã xem xong"
                onNoticeRequested: notice => root.noticeRequested(notice)
            }
        }
    }

    Loader {
        objectName: "settings-notifications-slot"
        width: root.width
        active: signedInWatch.hasValue && signedInWatch.value === true
        visible: active
        sourceComponent: SettingsGroup {
            id: notifications

            readonly property bool failed: prefsWatch.error !== "" && !prefsWatch.hasValue
            readonly property var prefs: prefsWatch.hasValue && !prefsWatch.loading ? prefsWatch.value : null

            objectName: "settings-group-notifications"
            title: "Thông báo"

            Watch { id: prefsWatch; provider: "notificationPrefsProvider" }

            SettingsValueRow {
                objectName: "settings-prefs-retry"
                visible: notifications.failed
                label: "Không tải được tùy chọn thông báo"
                value: "Thử lại"
                tapAction: () => prefsWatch.invalidate()
            }
            Watch { id: systemNotificationsWatch; provider: "systemNotificationsSupportedProvider" }

            AppSettingToggleRow {
                visible: !notifications.failed && systemNotificationsWatch.value === true
                setting: "systemNotifications"
                store: (view, name, next) => SettingsActions.setSystemNotifications(view, next)
                label: "Hiện thông báo trên máy tính"
                hint: "Khi app đang mở hoặc thu nhỏ, báo ở góc màn hình khi có tin mới"
                onNoticeRequested: notice => root.noticeRequested(notice)
            }
            Repeater {
                model: [
                    { kind: "newEpisode", label: "Tập mới của phim yêu thích" },
                    { kind: "schedule", label: "Nhắc lịch chiếu" },
                    { kind: "reply", label: "Có người trả lời bình luận" },
                    { kind: "vip", label: "VIP sắp hết hạn" }
                ]

                SettingsToggleRow {
                    required property var modelData

                    objectName: "settings-pref-" + modelData.kind
                    visible: !notifications.failed
                    label: modelData.label
                    // On and disabled while the preferences load.
                    value: notifications.prefs === null || notifications.prefs[modelData.kind]
                    changeAction: notifications.prefs === null ? null
                        : next => root.report(SettingsActions.setNotificationPref(root, modelData.kind, next))
                }
            }
        }
    }

    SettingsGroup {
        objectName: "settings-group-other"
        width: root.width
        title: "Khác"

        SettingsValueRow {
            id: cacheRow
            objectName: "setting-image-cache"
            label: "Dung lượng bộ nhớ đệm"
            hint: "Ảnh bìa, ảnh xem trước"
            value: root.textOfBytes(cacheWatch)
            tapAction: () => {
                KxDialogs.showKxConfirmDialog(cacheRow, "Xóa bộ nhớ đệm?",
                                              "Ảnh bìa và ảnh xem trước sẽ tải lại khi cần. Phim đã tải không bị xóa.",
                                              "Xóa", { destructive: true }).then(confirmed => {
                    if (!confirmed || !root.life.alive)
                        return
                    root.report(SettingsActions.clearImageCache(root)).then(() => {
                        if (root.life.alive)
                            cacheWatch.invalidate()
                    })
                })
            }
            Watch { id: cacheWatch; provider: "imageCacheSizeProvider" }
        }
        StoryVoiceSettingsRow {
            onNoticeRequested: notice => root.noticeRequested(notice)
        }
        SettingsValueRow {
            Watch { id: versionWatch; provider: "appVersionLabelProvider" }

            objectName: "setting-app-version"
            label: "Phiên bản app"
            value: versionWatch.hasValue ? versionWatch.value : ""
            tapAction: () => { if (root.router) root.router.push("/cap-nhat", null) }
        }
        SettingsValueRow {
            id: termsRow
            objectName: "setting-terms"
            label: "Điều khoản và quyền riêng tư"
            tapAction: () => TermsLink.openTermsInBrowser(termsRow)
        }
    }
}
