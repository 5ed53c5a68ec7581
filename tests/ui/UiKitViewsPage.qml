import QtQuick
import Tavirelo

// The views of the kit's second half on one page, to be looked at: posters from the stand-in service
// (imageBase), badges, rows, cards, chips, the seek bar, text fields, state views and the confirm dialog.
Rectangle {
    id: page

    property string imageBase
    readonly property var titles: [
        { alias: "dau-pha-thuong-khung", title: "Đấu Phá Thương Khung", views: 2500000, type: "3D", top: "HOT", tone: KxBadgeTone.hot, episode: "Tập 98" },
        { alias: "dau-la-dai-luc", title: "Đấu La Đại Lục", views: 1200000, type: "3D", top: "", tone: KxBadgeTone.scrim, episode: "Tập 260" },
        { alias: "the-gioi-hoan-my", title: "Thế Giới Hoàn Mỹ", views: 0, type: "2D", top: "Miễn phí", tone: KxBadgeTone.free, episode: "" },
        { alias: "tien-nghich", title: "Tiên Nghịch", views: 860000, type: "", top: "", tone: KxBadgeTone.scrim, episode: "Tập 12" },
        { alias: "khong-co-phim-nay", title: "Một bộ phim có tên rất dài để thấy chữ bị cắt", views: 45, type: "", top: "", tone: KxBadgeTone.scrim, episode: "" },
        { alias: "", title: "Không có ảnh", views: 0, type: "", top: "", tone: KxBadgeTone.scrim, episode: "" },
    ]

    function poster(alias) {
        return alias === "" ? "" : imageBase + "/images/poster/" + alias + ".jpg"
    }

    width: 1280
    height: 1000
    color: KxTheme.background

    component Heading: KxText {
        textStyle: KxTextStyles.sectionTitle
    }

    Row {
        x: 24
        y: 20
        spacing: 32

        // Left column: brand, badges, posters, rows, cards and chips.
        Column {
            width: 640
            spacing: 12

            Row {
                spacing: 24
                KxLogo { size: 26; anchors.verticalCenter: parent.verticalCenter }
                KxLogoMark { size: 48; radius: 12; semanticLabel: "TAVIRELO" }
                KxLogoMark { size: 48; radius: 12; source: "qrc:/assets/images/missing.webp" }
                KxLogo { size: 22; width: 150; anchors.verticalCenter: parent.verticalCenter }
            }

            Heading { text: "Nhãn" }
            Row {
                spacing: 8
                KxBadge { text: "Tập 12"; tone: KxBadgeTone.scrim; size: KxBadgeSize.tagDesktop }
                KxBadge { text: "VIP"; tone: KxBadgeTone.gold; size: KxBadgeSize.tagDesktop }
                KxBadge { text: "FHD"; tone: KxBadgeTone.high; size: KxBadgeSize.tagDesktop }
                KxBadge { text: "Miễn phí"; tone: KxBadgeTone.free; size: KxBadgeSize.tagDesktop }
                KxBadge { text: "HOT"; tone: KxBadgeTone.hot; size: KxBadgeSize.tagDesktop }
                KxBadge { text: "Mới"; tone: KxBadgeTone.gold; size: KxBadgeSize.pill }
                KxBadge { text: "TV"; tone: KxBadgeTone.free; size: KxBadgeSize.tagTv }
            }

            KxMovieRow {
                objectName: "posterRow"
                width: parent.width
                title: "Thịnh hành"
                layout: "desktop"
                count: page.titles.length
                actionLabel: "Xem tất cả"
                action: () => {}
                badge: Component { KxBadge { text: "Mới"; tone: KxBadgeTone.gold; size: KxBadgeSize.pill } }
                delegate: KxPosterCard {
                    required property int index
                    readonly property var entry: page.titles[index]
                    objectName: "poster" + index
                    size: KxPosterSize.phone
                    title: entry.title
                    imageUrl: page.poster(entry.alias)
                    views: entry.views
                    typeLabel: entry.type
                    topLeftBadge: entry.top
                    topLeftTone: entry.tone
                    bottomBadge: entry.episode
                    subtitle: index === 0 ? "2024 · Hành động" : ""
                    action: () => {}
                }
            }

            Row {
                spacing: 18
                KxPosterCard {
                    id: focusedTv
                    objectName: "focusedTvPoster"
                    size: KxPosterSize.tv
                    cardWidth: 120
                    title: "Phàm Nhân Tu Tiên"
                    imageUrl: page.poster("pham-nhan-tu-tien")
                    topRightBadge: "FHD"
                    views: 15200000
                    typeLabel: "3D"
                    action: () => {}
                }
                KxPosterCard {
                    size: KxPosterSize.mini
                    title: "Vạn Giới Tiên Tung có tên dài"
                    imageUrl: page.poster("van-gioi-tien-tung")
                    topRightBadge: "Tập 5"
                    topRightTone: KxBadgeTone.scrim
                }
                Column {
                    spacing: 14
                    KxContinueCard {
                        title: "Tinh Thần Biến"
                        subtitle: "Tập 34 · còn 12 phút"
                        imageUrl: page.imageBase + "/images/banner/tinh-than-bien.jpg"
                        progress: 0.42
                        action: () => {}
                    }
                    KxContinueCard {
                        objectName: "focusedContinue"
                        title: "Võ Động Càn Khôn"
                        subtitle: "Tập 8"
                        imageUrl: page.imageBase + "/images/banner/vo-dong-can-khon.jpg"
                        progress: 0.8
                        cardWidth: 180
                        action: () => {}
                    }
                }
                KxContinueCard {
                    tv: true
                    cardWidth: 150
                    title: "Thôn Phệ Tinh Không"
                    subtitle: "Tập 120"
                    imageUrl: page.imageBase + "/images/banner/thon-phe-tinh-khong.jpg"
                    progress: 0.6
                    action: () => {}
                }
            }

            Row {
                spacing: 8
                KxFilterChip { label: "Tất cả"; selected: true; layout: "phone"; action: () => {} }
                KxFilterChip { label: "Hành động"; layout: "phone"; action: () => {} }
                KxFilterChip { label: "Tiên hiệp"; selected: true; layout: "desktop"; action: () => {} }
                KxFilterChip { label: "Huyền huyễn"; layout: "desktop"; action: () => {} }
                KxFilterChip { label: "TV"; layout: "tv"; action: () => {} }
            }
            Row {
                spacing: 24
                EpisodeSessionTitle { width: 200; title: "Phần 1 · 52 tập"; fontSize: 16 }
                KxSectionHeader { width: 380; title: "Bảng xếp hạng"; suffix: "(tuần)"; layout: "phone"; actionLabel: "Xem thêm"; action: () => {} }
            }

            Heading { text: "Thanh kiếm" }
            KiemTimeline { objectName: "kiemPlayed"; width: parent.width; height: 20; value: 0.45; buffered: 0.7 }
            KiemTimeline { width: parent.width; height: 22; value: 0.72; buffered: 0.8; hiltLabel: "1:02:45"; playing: true }
            KiemTimeline { objectName: "kiemEmpty"; width: parent.width; height: 22; value: NaN; buffered: 0.3; hiltLabel: "00:00" }
        }

        // Right column: inputs, states and the confirm dialog.
        Column {
            width: 560
            spacing: 12

            Heading { text: "Ô nhập" }
            Row {
                spacing: 16
                KxTextField { width: 272; label: "Email"; hint: "ban@vidu.vn"; leadingIcon: KxIcons.user }
                KxTextField { width: 272; label: "Mật khẩu"; password: true; text: "matkhau"; error: "Mật khẩu không đúng" }
            }
            Row {
                spacing: 16
                KxTextField { width: 272; semanticLabel: "Tìm phim"; hint: "Tìm phim"; leadingIcon: KxIcons.search; clearable: true; text: "Đấu"; minimumHeight: 40; radius: 10 }
                KxTextField { width: 272; hint: "Không sửa được"; enabled: false; clearable: true; text: "Khóa" }
            }

            Heading { text: "Trạng thái" }
            Row {
                spacing: 16
                Rectangle {
                    width: 272
                    height: 250
                    radius: 12
                    color: KxTheme.surfaceLow
                    KxErrorState {
                        anchors.fill: parent
                        title: "Không tải được"
                        detail: "Kiểm tra kết nối mạng rồi thử lại."
                        retryAction: () => {}
                    }
                }
                Rectangle {
                    width: 272
                    height: 250
                    radius: 12
                    color: KxTheme.surfaceLow
                    KxEmptyState {
                        anchors.fill: parent
                        title: "Chưa có phim"
                        detail: "Phim bạn lưu sẽ hiện ở đây."
                        actionLabel: "Khám phá"
                        action: () => {}
                    }
                }
            }
            Row {
                spacing: 16
                KxLoadingState { width: 272; variant: KxLoadingVariant.list; count: 2 }
                KxLoadingState { width: 272; count: 3; layout: "phone" }
            }

            Heading { text: "Hộp xác nhận" }
            Rectangle {
                width: 560
                height: 210
                color: KxTheme.scrimDialog
                KxConfirmDialog {
                    anchors.centerIn: parent
                    windowWidth: 540
                    layout: "desktop"
                    title: "Đăng xuất?"
                    message: "Bạn sẽ cần đăng nhập lại để xem tiếp phim của mình."
                    confirmLabel: "Đăng xuất"
                    destructive: true
                    confirmAction: () => {}
                    cancelAction: () => {}
                }
            }
        }
    }
}
