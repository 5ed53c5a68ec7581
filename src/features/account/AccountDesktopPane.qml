import QtQuick
import Tavirelo

// One tab's pane of the desktop account view. Only the shown pane watches its preview, so leaving a tab
// drops its data and coming back fetches it again. Each pane shows its own failure with a retry.
Item {
    id: root

    // "history", "favorites", "notifications", "payments" or "devices".
    property string tab: "history"
    property var openAction: null

    readonly property var watch: paneWatch
    // A retry keeps the failure on screen, its button busy, until the answer.
    readonly property bool failed: paneWatch.error !== "" && !paneWatch.hasValue
    readonly property string provider: ({ history: "accountHistoryListProvider", favorites: "accountFavoriteListProvider",
                                          notifications: "accountNotificationListProvider", payments: "accountPaymentListProvider",
                                          devices: "accountDeviceListProvider" })[tab]
    // Only this tab's rows: while the tab changes, the new tab's pane never gets the rows of the one before.
    readonly property var items: paneWatch.hasValue && paneWatch.provider === provider ? paneWatch.value : []

    objectName: "account-pane-" + tab
    implicitHeight: content.implicitHeight

    AccountNav { id: devicesNav }
    Watch {
        id: paneWatch
        provider: root.provider
    }

    Column {
        id: content
        width: root.width
        spacing: 12

        KxFailureState {
            objectName: "account-pane-error"
            visible: root.failed
            width: parent.width
            height: visible ? implicitHeight : 0
            layout: "desktop"
            failure: paneWatch.failure
            networkTitle: "Không có kết nối mạng"
            retrying: paneWatch.loading
            retryAction: () => AccountActions.reload(root, root.tab)
        }
        Loader {
            width: parent.width
            active: !root.failed
            sourceComponent: ({ history: history, favorites: favorites, notifications: notifications,
                                payments: payments, devices: devices })[root.tab]
        }
    }

    component Empty: KxEmptyState {
        width: parent ? parent.width : 0
        height: implicitHeight
        layout: "desktop"
    }

    Component {
        id: history

        Column {
            spacing: 12

            AccountAutoGrid {
                id: grid
                width: parent.width
                minTileWidth: 240
                gap: 14

                Repeater {
                    model: paneWatch.hasValue ? 0 : 4
                    KxSkeleton { width: grid.tileWidth; height: grid.tileWidth * 11 / 16 }
                }
                Repeater {
                    model: root.items

                    Rectangle {
                        id: tile

                        required property var modelData
                        readonly property bool tappable: modelData.alias !== ""

                        objectName: "account-history-tile"
                        width: grid.tileWidth
                        height: image.height + texts.implicitHeight + 20
                        radius: 12
                        color: KxTheme.surface
                        clip: true

                        KxNetworkImage {
                            id: image
                            width: parent.width
                            height: width * 9 / 16
                            source: tile.modelData.image
                            displayWidth: 320
                        }
                        Rectangle {
                            anchors { left: image.left; bottom: image.bottom }
                            width: image.width * tile.modelData.progress
                            height: 4
                            color: KxTheme.gold
                        }
                        Column {
                            id: texts
                            anchors { top: image.bottom; topMargin: 10; left: parent.left; leftMargin: 12; right: parent.right; rightMargin: 12 }
                            spacing: 2

                            KxText { width: parent.width; text: tile.modelData.title; elide: Text.ElideRight; font.pixelSize: 14; font.weight: Font.DemiBold }
                            KxText { width: parent.width; text: tile.modelData.meta; elide: Text.ElideRight; font.pixelSize: 12; color: KxTheme.textMuted }
                        }
                        TapHandler {
                            enabled: tile.tappable
                            onTapped: root.openAction(tile.modelData.episodeId !== "" ? Routes.watchEpisode(tile.modelData.alias, tile.modelData.episodeId)
                                                                                      : Routes.movie(tile.modelData.alias))
                        }
                        HoverHandler { enabled: tile.tappable; cursorShape: Qt.PointingHandCursor }
                        Accessible.role: tile.tappable ? Accessible.Button : Accessible.StaticText
                        Accessible.name: tile.modelData.title
                    }
                }
            }
            Empty {
                visible: paneWatch.hasValue && root.items.length === 0
                icon: KxIcons.history
                title: "Chưa xem phim nào"
                detail: "Tập bạn xem sẽ hiện ở đây để xem tiếp."
            }
            AccountSeeAll {
                visible: root.items.length > 0
                width: parent.width
                label: "Xem toàn bộ lịch sử"
                location: "/lich-su-xem"
                openAction: root.openAction
            }
        }
    }

    Component {
        id: favorites

        Column {
            spacing: 12

            AccountAutoGrid {
                id: grid
                width: parent.width
                minTileWidth: 140
                gap: 16

                Repeater {
                    model: paneWatch.hasValue ? 0 : 6
                    KxSkeleton { width: grid.tileWidth; height: grid.tileWidth * 3 / 2 }
                }
                Repeater {
                    model: root.items.slice(0, 18)

                    Column {
                        id: poster

                        required property var modelData
                        readonly property bool tappable: modelData.alias !== ""

                        objectName: "account-favorite-tile"
                        width: grid.tileWidth
                        spacing: 6

                        KxRoundedClip {
                            width: parent.width
                            height: width * 3 / 2
                            radius: 10

                            KxNetworkImage {
                                anchors.fill: parent
                                source: poster.modelData.poster
                                displayWidth: 200
                                semanticLabel: poster.modelData.title
                            }
                        }
                        KxText {
                            width: parent.width
                            text: poster.modelData.title
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font.pixelSize: 13
                        }
                        TapHandler {
                            enabled: poster.tappable
                            onTapped: root.openAction(Routes.movie(poster.modelData.alias))
                        }
                        HoverHandler { enabled: poster.tappable; cursorShape: Qt.PointingHandCursor }
                    }
                }
            }
            Empty {
                visible: paneWatch.hasValue && root.items.length === 0
                icon: KxIcons.heart
                title: "Chưa có phim yêu thích"
                detail: "Bấm biểu tượng trái tim ở trang phim để lưu vào đây."
            }
            AccountSeeAll {
                visible: root.items.length > 0
                width: parent.width
                label: "Xem tất cả phim yêu thích"
                location: "/yeu-thich"
                openAction: root.openAction
            }
        }
    }

    Component {
        id: notifications

        Column {
            spacing: 6

            Repeater {
                model: paneWatch.hasValue ? 0 : 4
                KxSkeleton { width: root.width; height: 44 }
            }
            Repeater {
                model: root.items.slice(0, 10)

                Rectangle {
                    id: row

                    required property var modelData
                    readonly property bool tappable: modelData.alias !== ""
                    readonly property bool bold: !modelData.read

                    objectName: "account-notification-row"
                    width: root.width
                    height: Math.max(44, message.implicitHeight + 20)
                    radius: 10
                    color: modelData.read ? KxTheme.background : KxTheme.surface

                    KxText {
                        id: message
                        anchors { left: parent.left; leftMargin: 14; right: time.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        text: row.modelData.message
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        font.weight: row.bold ? Font.Bold : Font.Medium
                    }
                    KxText {
                        id: time
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        text: row.modelData.time
                        color: KxTheme.textMuted
                        font.pixelSize: 12
                    }
                    TapHandler {
                        enabled: row.tappable
                        onTapped: root.openAction(Routes.movie(row.modelData.alias))
                    }
                    HoverHandler { enabled: row.tappable; cursorShape: Qt.PointingHandCursor }
                }
            }
            Empty {
                visible: paneWatch.hasValue && root.items.length === 0
                icon: KxIcons.bell
                title: "Chưa có thông báo"
            }
            AccountSeeAll {
                visible: root.items.length > 0
                width: parent.width
                label: "Xem tất cả thông báo"
                location: "/thong-bao"
                openAction: root.openAction
            }
        }
    }

    Component {
        id: payments

        Column {
            spacing: 12

            KxSkeleton { visible: !paneWatch.hasValue; width: root.width; height: 180 }
            Rectangle {
                visible: root.items.length > 0
                width: root.width
                height: table.implicitHeight
                radius: 12
                color: KxTheme.surface

                Column {
                    id: table
                    width: parent.width

                    component Cells: Row {
                        id: cells
                        property var texts: []
                        property bool header: false
                        width: table.width

                        Repeater {
                            model: cells.texts
                            KxText {
                                required property var modelData
                                required property int index
                                width: cells.width / 5
                                padding: 14
                                text: modelData ?? ""
                                // A header wider than its fifth of the table goes on over two lines.
                                wrapMode: cells.header ? Text.WordWrap : Text.NoWrap
                                elide: Text.ElideRight
                                font.pixelSize: cells.header ? 12 : 13
                                font.weight: cells.header || index === 0 || index === 4 ? Font.DemiBold : Font.Normal
                                color: cells.header ? KxTheme.textMuted : index === 4 ? KxTheme.greenText : KxTheme.textPrimary
                            }
                        }
                    }

                    Cells { header: true; texts: ["GÓI", "SỐ TIỀN", "NGÀY THANH TOÁN", "NƠI MUA", "TRẠNG THÁI"] }
                    Repeater {
                        model: root.items

                        Column {
                            required property var modelData
                            objectName: "account-payment-row"
                            property var texts: [modelData.plan, modelData.amount, modelData.date, modelData.place, "Thành công"]
                            width: table.width

                            Rectangle { width: parent.width; height: 1; color: KxTheme.borderSoft }
                            Cells { texts: parent.texts }
                        }
                    }
                }
            }
            Empty {
                visible: paneWatch.hasValue && root.items.length === 0
                icon: KxIcons.card
                title: "Chưa có giao dịch"
                detail: "Các lần mua VIP thành công sẽ hiện ở đây."
            }
            AccountSeeAll {
                visible: root.items.length > 0
                width: parent.width
                label: "Xem lịch sử thanh toán"
                location: "/lich-su-thanh-toan"
                openAction: root.openAction
            }
        }
    }

    Component {
        id: devices

        Column {
            spacing: 8

            Repeater {
                model: paneWatch.hasValue ? 0 : 3
                KxSkeleton { width: root.width; height: 60 }
            }
            Repeater {
                model: root.items
                AccountDeviceRow { width: root.width; desktop: true; nav: devicesNav }
            }
            AccountSeeAll {
                visible: paneWatch.hasValue
                width: parent.width
                label: "Quản lý thiết bị"
                location: "/thiet-bi"
                openAction: root.openAction
            }
        }
    }
}
