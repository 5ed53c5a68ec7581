import QtQuick
import Tavirelo

// One item for sale: picture and title (both open the zoom), description, price, required realm and the
// action the user can take now. An owned item is dimmed; a busy one shows a spinner and ignores taps.
Rectangle {
    id: root

    required property var item
    required property var view
    property var imageUrl: null
    property bool desktop: false
    property bool busy: false

    readonly property bool positive: view.action === "login" || view.action === "buy"

    signal act()

    function zoom() {
        ShopDialogs.showShopItemZoom(root, imageUrl, item.title, {
            description: item.description,
            details: [{ label: "Linh thạch", value: KxFormat.thousands(item.price) },
                      { label: "Yêu cầu tu vi", value: item.requiredRealm }]
        })
    }

    objectName: "shop-item-" + item.id
    implicitHeight: column.implicitHeight + 24
    opacity: view.action === "owned" ? 0.7 : 1
    radius: 14
    color: KxTheme.surface
    border.width: 1
    border.color: KxTheme.border

    component Line: Item {
        property string label
        property string value
        property color valueColor: KxTheme.textPrimary

        width: parent ? parent.width : 0
        implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)

        KxText {
            id: labelText

            text: parent.label
            textStyle: KxTextStyles.itemMeta
        }
        KxText {
            id: valueText

            anchors.right: parent.right
            width: parent.width - labelText.implicitWidth - 8
            text: parent.value
            textStyle: KxTextStyle { size: 12; weight: 700 }
            color: parent.valueColor
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
        }
    }

    Column {
        id: column

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        ShopPicture {
            objectName: "shop-item-zoom-" + root.item.id
            width: parent.width
            height: root.desktop ? 140 : 92
            imageUrl: root.imageUrl
            title: root.item.title
            decodeWidth: root.desktop ? 220 : 160
            Accessible.role: Accessible.Button
            Accessible.name: "Xem lớn " + root.item.title
            Accessible.onPressAction: root.zoom()

            TapHandler { onTapped: root.zoom() }
        }
        KxText {
            width: parent.width
            text: root.item.title
            textStyle: KxTextStyle { size: root.desktop ? 16 : 14; weight: 700; color: "#ffe9c04f" }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight

            TapHandler { onTapped: root.zoom() }
        }
        KxText {
            width: parent.width
            visible: root.item.description !== ""
            text: root.item.description
            textStyle: KxTextStyles.itemMeta
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Line {
            label: "Linh thạch"
            value: KxFormat.thousands(root.item.price)
            valueColor: root.view.stonesOk ? KxTheme.gold : KxTheme.error
        }
        Line {
            label: root.desktop ? "Yêu cầu tu vi" : "Yêu cầu"
            value: root.item.requiredRealm
            valueColor: root.view.tuviOk ? KxTheme.textPrimary : KxTheme.error
        }
        Rectangle {
            id: action

            objectName: "shop-item-action-" + root.item.id
            width: parent.width
            height: root.desktop ? 38 : 36
            radius: height / 2
            color: root.positive ? KxTheme.gold : "transparent"
            border.width: root.positive ? 0 : 1
            border.color: root.view.action === "owned" ? KxTheme.border : KxTheme.errorBorder
            Accessible.role: Accessible.Button
            Accessible.name: root.view.label + " " + root.item.title
            Accessible.onPressAction: if (!root.busy) root.act()

            KxText {
                anchors.centerIn: parent
                visible: !root.busy
                text: root.view.label
                textStyle: KxTextStyle { size: 14; weight: 700 }
                color: root.positive ? KxTheme.textOnGold : root.view.action === "owned" ? KxTheme.textFaint : KxTheme.error
                Accessible.ignored: true
            }
            KxSpinner {
                objectName: "shop-item-busy"
                anchors.centerIn: parent
                visible: root.busy
                size: 18
                color: KxTheme.textOnGold
            }
            TapHandler {
                enabled: !root.busy
                onTapped: root.act()
            }
        }
    }
}
