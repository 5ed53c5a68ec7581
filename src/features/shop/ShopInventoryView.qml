import QtQuick
import Tavirelo

// The bag: each item with its picture (which opens the zoom), whether it shows beside the user's name and
// "Mặc" or "Tháo". One row a line on the phone, two on desktop.
Item {
    id: root

    property var me: null
    property var failure: null
    property bool loading: false
    property bool desktop: false
    property string apiBase
    property string busyItemId

    readonly property string layoutName: desktop ? "desktop" : "phone"
    readonly property var items: me !== null ? me.inventory : []
    readonly property real rowWidth: desktop ? (width - 12) / 2 : width

    signal toggle(var item)
    signal retry()

    objectName: "shop-inventory"
    implicitHeight: me === null && failure === null ? loadingState.implicitHeight
                  : me === null ? 360 : items.length === 0 ? 320 : flow.implicitHeight

    KxLoadingState {
        id: loadingState

        width: parent.width
        visible: root.me === null && root.failure === null
        variant: KxLoadingVariant.list
        count: 3
        layout: root.layoutName
        label: "Đang tải"
    }
    KxErrorState {
        objectName: "shop-inventory-error"
        width: parent.width
        height: 360
        visible: root.me === null && root.failure !== null
        layout: root.layoutName
        title: "Không tải được túi đồ"
        detail: root.failure !== null && root.failure.code !== undefined ? root.failure.message : ""
        retrying: root.loading
        retryAction: () => root.retry()
    }
    KxEmptyState {
        objectName: "shop-inventory-empty"
        width: parent.width
        height: 320
        visible: root.me !== null && root.items.length === 0
        layout: root.layoutName
        title: "Túi đồ trống"
        detail: "Hãy luyện hóa pháp bảo ở Zu Rad Eva."
    }
    Flow {
        id: flow

        visible: root.items.length > 0
        width: parent.width
        spacing: 12

        Repeater {
            model: root.items

            Rectangle {
                id: row

                required property var modelData
                readonly property string status: modelData.equipped ? "Đang hiện cạnh tên khi bình luận" : "Đang ẩn"
                readonly property var imageUrl: ShopImages.url(modelData.image, root.apiBase)

                objectName: "shop-inventory-" + modelData.id
                width: root.rowWidth
                height: 80
                radius: 14
                color: KxTheme.surface
                border.width: 1
                border.color: KxTheme.border

                ShopPicture {
                    id: picture

                    objectName: "shop-inventory-zoom-" + row.modelData.id
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    height: 56
                    imageUrl: row.imageUrl
                    title: row.modelData.title
                    decodeWidth: 56
                    titleSize: 10
                    Accessible.role: Accessible.Button
                    Accessible.name: "Xem lớn " + row.modelData.title

                    TapHandler {
                        onTapped: ShopDialogs.showShopItemZoom(row, row.imageUrl, row.modelData.title,
                                                               { subtitle: row.status })
                    }
                }
                Column {
                    anchors { left: picture.right; leftMargin: 12; right: button.left; rightMargin: 12
                              verticalCenter: parent.verticalCenter }
                    spacing: 4

                    KxText {
                        width: parent.width
                        text: row.modelData.title
                        textStyle: KxTextStyle { size: 15; weight: 700; color: "#ffe9c04f" }
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    KxText {
                        objectName: "shop-inventory-status"
                        width: parent.width
                        text: row.status
                        textStyle: KxTextStyles.itemMeta
                        color: row.modelData.equipped ? KxTheme.greenText : KxTheme.textMuted
                        wrapMode: Text.Wrap
                    }
                }
                ShopSmallButton {
                    id: button

                    objectName: "shop-inventory-toggle-" + row.modelData.id
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    label: row.modelData.equipped ? "Tháo" : "Mặc"
                    filled: !row.modelData.equipped
                    busy: root.busyItemId === row.modelData.id
                    action: () => root.toggle(row.modelData)
                }
            }
        }
    }
}
